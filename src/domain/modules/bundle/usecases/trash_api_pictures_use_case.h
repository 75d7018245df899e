#pragma once

#include "domain/modules/bundle/repositories/bundle_repository.h"
#include "domain/modules/bundle/usecases/trash_api_pictures_params.h"

#include <memory>

// Moves pictures into the bundle's archive.
class TrashApiPicturesUseCase {
public:
    explicit TrashApiPicturesUseCase(std::shared_ptr<BundleRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(TrashApiPicturesParams params) { return m_repository->trashBundlePictures(std::move(params.bundleName), std::move(params.pictureNames)); }

private:
    std::shared_ptr<BundleRepository> m_repository;
};
