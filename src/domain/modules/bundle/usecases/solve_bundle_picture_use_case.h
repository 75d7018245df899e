#pragma once

#include "domain/modules/bundle/repositories/bundle_repository.h"

#include <memory>

// Marks one broken picture solved.
class SolveBundlePictureUseCase {
public:
    explicit SolveBundlePictureUseCase(std::shared_ptr<BundleRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(QString bundleName, QString pictureName) { return m_repository->solveBundlePicture(std::move(bundleName), std::move(pictureName)); }

private:
    std::shared_ptr<BundleRepository> m_repository;
};
