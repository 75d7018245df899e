#pragma once

#include "domain/modules/bundle/repositories/bundle_repository.h"
#include "domain/modules/bundle/usecases/restore_trash_api_pictures_params.h"

#include <memory>

// Brings archived pictures back into the bundle.
class RestoreTrashApiPicturesUseCase {
public:
    explicit RestoreTrashApiPicturesUseCase(std::shared_ptr<BundleRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(RestoreTrashApiPicturesParams params) { return m_repository->restoreTrashedBundlePictures(std::move(params.bundleName), std::move(params.pictureNames)); }

private:
    std::shared_ptr<BundleRepository> m_repository;
};
