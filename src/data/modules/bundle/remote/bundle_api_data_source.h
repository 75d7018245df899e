#pragma once

#include "core/result.h"
#include "data/modules/bundle/remote/bundle_api_service.h"
#include "models/modules/bundle/bundle_api_dto.h"
#include "models/modules/bundle/picture_api_dto.h"

#include <QList>
#include <memory>

// Sends the bundle requests and decodes their replies; whatever is thrown on the way comes
// back as a LocalFailure, an unsuccessful reply as an ApiFailure.
class BundleApiDataSource {
public:
    explicit BundleApiDataSource(std::shared_ptr<BundleApiService> service) : m_service(std::move(service)) {}

    QCoro::Task<Result<QList<BundleApiDto>>> getBundles(GetBundlesParams filter, InfinitePaginationParams paging);
    QCoro::Task<Result<QList<PictureApiDto>>> getBundlePictures(QString bundleName, std::optional<bool> isTrashed);
    QCoro::Task<VoidResult> saveBundle(BundleModel bundle, std::shared_ptr<TransferControl> transfer);
    QCoro::Task<VoidResult> trashPictures(QString bundleName, QStringList pictureNames);
    QCoro::Task<VoidResult> restoreTrashedPictures(QString bundleName, QStringList pictureNames);
    QCoro::Task<VoidResult> renameBundle(QString newName, QString bundleName);
    QCoro::Task<VoidResult> solveBundle(QString bundleName);
    QCoro::Task<VoidResult> solveBundlePicture(QString bundleName, QString pictureName);
    QCoro::Task<VoidResult> deleteBundle(QString bundleName);
    // Streams the report into `directory` under the bundle's name made safe as a file name
    // (LocalFileName), without extension, replacing an earlier file only once the whole report
    // is on disk. Yields the written file's path. A reply that is not a PDF fails with a
    // LocalFailure "something_went_wrong"; that, a refusal, a reply over the registered cap
    // ("download_too_large") or its time, a cancel through `transfer` or a failed write leaves
    // `directory` as it was.
    QCoro::Task<Result<QString>> downloadBundlePdf(QString bundleName, QString directory,
                                                   std::shared_ptr<TransferControl> transfer);

private:
    std::shared_ptr<BundleApiService> m_service;
};
