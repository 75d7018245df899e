#pragma once

#include "domain/modules/bundle/repositories/bundle_repository.h"
#include "domain/modules/bundle/usecases/delete_bundle_params.h"

#include <memory>

// Deletes a bundle with all its pictures.
class DeleteBundleUseCase {
public:
    explicit DeleteBundleUseCase(std::shared_ptr<BundleRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(DeleteBundleParams params) { return m_repository->deleteBundle(std::move(params.bundleName)); }

private:
    std::shared_ptr<BundleRepository> m_repository;
};
