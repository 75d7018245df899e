#pragma once

#include "data/modules/bundle/remote/bundle_api_data_source.h"
#include "domain/modules/bundle/repositories/bundle_repository.h"

#include <memory>

// Forwards to the API data source; the two lists are mapped to entities here.
class BundleRepositoryImpl final : public BundleRepository {
public:
    explicit BundleRepositoryImpl(std::shared_ptr<BundleApiDataSource> api) : m_api(std::move(api)) {}

    QCoro::Task<Result<QList<BundleEntity>>> getBundles(GetBundlesParams filter,
                                                        InfinitePaginationParams paging) override;
    QCoro::Task<Result<QList<PictureEntity>>> getBundlePictures(QString bundleName,
                                                                std::optional<bool> isTrashed) override;
    QCoro::Task<VoidResult> saveBundle(BundleModel bundle, std::shared_ptr<TransferControl> transfer) override;
    QCoro::Task<VoidResult> trashBundlePictures(QString bundleName, QStringList pictureNames) override;
    QCoro::Task<VoidResult> restoreTrashedBundlePictures(QString bundleName, QStringList pictureNames) override;
    QCoro::Task<VoidResult> renameBundle(QString newName, QString bundleName) override;
    QCoro::Task<VoidResult> solveBundle(QString bundleName) override;
    QCoro::Task<VoidResult> solveBundlePicture(QString bundleName, QString pictureName) override;
    QCoro::Task<VoidResult> deleteBundle(QString bundleName) override;
    QCoro::Task<Result<QString>> downloadBundlePdf(QString bundleName, QString directory,
                                                   std::shared_ptr<TransferControl> transfer) override;

private:
    std::shared_ptr<BundleApiDataSource> m_api;
};
