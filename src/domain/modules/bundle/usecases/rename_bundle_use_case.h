#pragma once

#include "domain/modules/bundle/repositories/bundle_repository.h"
#include "domain/modules/bundle/usecases/rename_bundle_params.h"

#include <memory>

// Renames a bundle.
class RenameBundleUseCase {
public:
    explicit RenameBundleUseCase(std::shared_ptr<BundleRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(RenameBundleParams params) { return m_repository->renameBundle(std::move(params.newName), std::move(params.bundleName)); }

private:
    std::shared_ptr<BundleRepository> m_repository;
};
