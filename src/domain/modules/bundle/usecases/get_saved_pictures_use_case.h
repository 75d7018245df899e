#pragma once

#include "domain/modules/bundle/repositories/bundle_repository.h"

#include <memory>

// A bundle's pictures: the archived ones, the others, or (no flag) all.
class GetSavedPicturesUseCase {
public:
    explicit GetSavedPicturesUseCase(std::shared_ptr<BundleRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<Result<QList<PictureEntity>>> call(QString bundleName, std::optional<bool> isTrashed = std::nullopt) { return m_repository->getBundlePictures(std::move(bundleName), isTrashed); }

private:
    std::shared_ptr<BundleRepository> m_repository;
};
