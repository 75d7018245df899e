#pragma once

#include "core/result.h"
#include "core/transfer_control.h"
#include "domain/modules/bundle/usecases/get_bundles_params.h"
#include "models/common/infinite_pagination_params.h"
#include "models/modules/bundle/bundle_entity.h"
#include "models/modules/bundle/bundle_model.h"
#include "models/modules/bundle/picture_entity.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <memory>

class BundleRepository {
public:
    virtual ~BundleRepository() = default;

    virtual QCoro::Task<Result<QList<BundleEntity>>> getBundles(GetBundlesParams filter,
                                                                InfinitePaginationParams paging) = 0;
    virtual QCoro::Task<Result<QList<PictureEntity>>> getBundlePictures(QString bundleName,
                                                                        std::optional<bool> isTrashed) = 0;
    // `transfer` (may be null) hears the bytes sent and may stop the upload; a stopped upload
    // is a failure.
    virtual QCoro::Task<VoidResult> saveBundle(BundleModel bundle, std::shared_ptr<TransferControl> transfer) = 0;
    virtual QCoro::Task<VoidResult> trashBundlePictures(QString bundleName, QStringList pictureNames) = 0;
    virtual QCoro::Task<VoidResult> restoreTrashedBundlePictures(QString bundleName, QStringList pictureNames) = 0;
    virtual QCoro::Task<VoidResult> renameBundle(QString newName, QString bundleName) = 0;
    virtual QCoro::Task<VoidResult> solveBundle(QString bundleName) = 0;
    virtual QCoro::Task<VoidResult> solveBundlePicture(QString bundleName, QString pictureName) = 0;
    virtual QCoro::Task<VoidResult> deleteBundle(QString bundleName) = 0;
    // The written file's path. `transfer` (may be null) hears the bytes received and may stop
    // the download; a stopped download is a failure and writes nothing.
    virtual QCoro::Task<Result<QString>> downloadBundlePdf(QString bundleName, QString directory,
                                                           std::shared_ptr<TransferControl> transfer) = 0;
};
