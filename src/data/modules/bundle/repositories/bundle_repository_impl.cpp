#include "data/modules/bundle/repositories/bundle_repository_impl.h"

#include "data/utils/api_decoding.h"
#include "models/modules/bundle/bundle_mapper.h"
#include "models/modules/bundle/picture_mapper.h"

using ApiDecoding::mapAll;

QCoro::Task<Result<QList<BundleEntity>>> BundleRepositoryImpl::getBundles(GetBundlesParams filter,
                                                                         InfinitePaginationParams paging) {
    const auto page = co_await m_api->getBundles(std::move(filter), paging);
    co_return mapAll<BundleEntity, BundleApiDto>(page, &BundleMapper::mapApiToEntity);
}

QCoro::Task<Result<QList<PictureEntity>>> BundleRepositoryImpl::getBundlePictures(QString bundleName,
                                                                                 std::optional<bool> isTrashed) {
    const auto page = co_await m_api->getBundlePictures(std::move(bundleName), isTrashed);
    co_return mapAll<PictureEntity, PictureApiDto>(page, &PictureMapper::mapApiToEntity);
}

QCoro::Task<VoidResult> BundleRepositoryImpl::saveBundle(BundleModel bundle,
                                                         std::shared_ptr<TransferControl> transfer) {
    return m_api->saveBundle(std::move(bundle), std::move(transfer));
}

QCoro::Task<VoidResult> BundleRepositoryImpl::trashBundlePictures(QString bundleName, QStringList pictureNames) {
    return m_api->trashPictures(std::move(bundleName), std::move(pictureNames));
}

QCoro::Task<VoidResult> BundleRepositoryImpl::restoreTrashedBundlePictures(QString bundleName,
                                                                           QStringList pictureNames) {
    return m_api->restoreTrashedPictures(std::move(bundleName), std::move(pictureNames));
}

QCoro::Task<VoidResult> BundleRepositoryImpl::renameBundle(QString newName, QString bundleName) {
    return m_api->renameBundle(std::move(newName), std::move(bundleName));
}

QCoro::Task<VoidResult> BundleRepositoryImpl::solveBundle(QString bundleName) {
    return m_api->solveBundle(std::move(bundleName));
}

QCoro::Task<VoidResult> BundleRepositoryImpl::solveBundlePicture(QString bundleName, QString pictureName) {
    return m_api->solveBundlePicture(std::move(bundleName), std::move(pictureName));
}

QCoro::Task<VoidResult> BundleRepositoryImpl::deleteBundle(QString bundleName) {
    return m_api->deleteBundle(std::move(bundleName));
}

QCoro::Task<Result<QString>> BundleRepositoryImpl::downloadBundlePdf(QString bundleName, QString directory,
                                                                     std::shared_ptr<TransferControl> transfer) {
    return m_api->downloadBundlePdf(std::move(bundleName), std::move(directory), std::move(transfer));
}
