#pragma once

#include "domain/modules/bundle/repositories/bundle_repository.h"

#include <memory>

// One page of the bundle list, always of the kind "reports".
class GetBundlesUseCase {
public:
    explicit GetBundlesUseCase(std::shared_ptr<BundleRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<Result<QList<BundleEntity>>> call(GetBundlesParams params,
                                                  InfinitePaginationParams infinitePaginationParams) {
        params.type = BundleType::reports;
        return m_repository->getBundles(std::move(params), infinitePaginationParams);
    }

private:
    std::shared_ptr<BundleRepository> m_repository;
};
