#pragma once

#include "domain/modules/bundle/repositories/bundle_repository.h"

#include <memory>

// Uploads local files into a bundle; an unknown name makes a new bundle.
class SaveBundleUseCase {
public:
    explicit SaveBundleUseCase(std::shared_ptr<BundleRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(BundleModel bundle, std::shared_ptr<TransferControl> transfer = {}) {
        return m_repository->saveBundle(std::move(bundle), std::move(transfer));
    }

private:
    std::shared_ptr<BundleRepository> m_repository;
};
