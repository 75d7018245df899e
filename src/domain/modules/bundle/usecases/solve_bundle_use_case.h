#pragma once

#include "domain/modules/bundle/repositories/bundle_repository.h"

#include <memory>

// Marks every broken picture of a bundle solved.
class SolveBundleUseCase {
public:
    explicit SolveBundleUseCase(std::shared_ptr<BundleRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(QString bundleName) { return m_repository->solveBundle(std::move(bundleName)); }

private:
    std::shared_ptr<BundleRepository> m_repository;
};
