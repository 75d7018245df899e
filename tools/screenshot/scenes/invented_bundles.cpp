#include "invented_bundles.h"

#include "core/api_failure.h"
#include "core/clock.h"
#include "core/service_registry.h"
#include "domain/modules/bundle/usecases/delete_api_picture_use_case.h"
#include "domain/modules/bundle/usecases/delete_bundle_use_case.h"
#include "domain/modules/bundle/usecases/get_bundles_use_case.h"
#include "domain/modules/bundle/usecases/get_saved_pictures_use_case.h"
#include "domain/modules/bundle/usecases/rename_bundle_use_case.h"
#include "domain/modules/bundle/usecases/restore_trash_api_pictures_use_case.h"
#include "domain/modules/bundle/usecases/save_bundle_use_case.h"
#include "domain/modules/bundle/usecases/solve_bundle_picture_use_case.h"
#include "domain/modules/bundle/usecases/solve_bundle_use_case.h"
#include "domain/modules/bundle/usecases/trash_api_pictures_use_case.h"

namespace {
BundleEntity invented(const char* name, int hoursAgo, bool broken, bool solved, bool trashed) {
    BundleEntity bundle;
    bundle.id = QString::fromUtf8(name);
    bundle.name = QString::fromUtf8(name);
    bundle.count = 3;
    bundle.hasBroken = broken;
    bundle.isSolved = solved;
    bundle.hasTrashed = trashed;
    bundle.updatedAt = Clock::now().addSecs(-3600LL * hoursAgo);
    return bundle;
}
} // namespace

QList<BundleEntity> InventedBundles::everything() {
    return {
        invented("Pumpe Halle 3", 1, true, false, false),
        invented("Lieferung 2024-118", 2, false, false, true),
        invented("Schweißnaht links", 3, true, true, true),
        invented("Kiste Nordseite beschädigt", 5, true, false, true),
        invented("Hala 2 – ventil", 27, false, false, false),
        invented("Pumpe Halle 1", 29, true, true, false),
        invented("Regal B7", 30, false, false, false),
        invented("Prüfung Kran 4", 75, false, false, true),
        invented("Palette 9912", 76, false, false, false),
    };
}

QCoro::Task<Result<QList<BundleEntity>>> InventedBundles::getBundles(GetBundlesParams filter,
                                                                     InfinitePaginationParams paging) {
    if (m_answer == BundleAnswer::failure)
        co_return Result<QList<BundleEntity>>(std::make_shared<ApiFailure>(
            Json(nullptr), 500, QStringLiteral("Server error"), QStringLiteral("apiError_bad_request")));
    QList<BundleEntity> page;
    if (m_answer == BundleAnswer::nothing || paging.currentPage > 1)
        co_return page;
    for (const BundleEntity& bundle : everything()) {
        if (filter.search && !bundle.name.contains(*filter.search, Qt::CaseInsensitive))
            continue;
        page << bundle;
    }
    co_return page;
}

QCoro::Task<Result<QList<PictureEntity>>> InventedBundles::getBundlePictures(QString, std::optional<bool>) {
    co_return Result<QList<PictureEntity>>(QList<PictureEntity>());
}
QCoro::Task<VoidResult> InventedBundles::saveBundle(BundleModel, std::shared_ptr<TransferControl>) {
    co_return VoidResult();
}
QCoro::Task<VoidResult> InventedBundles::trashBundlePictures(QString, QStringList) {
    co_return VoidResult();
}
QCoro::Task<VoidResult> InventedBundles::restoreTrashedBundlePictures(QString, QStringList) {
    co_return VoidResult();
}
QCoro::Task<VoidResult> InventedBundles::renameBundle(QString, QString) {
    co_return VoidResult();
}
QCoro::Task<VoidResult> InventedBundles::solveBundle(QString) {
    co_return VoidResult();
}
QCoro::Task<VoidResult> InventedBundles::solveBundlePicture(QString, QString) {
    co_return VoidResult();
}
QCoro::Task<VoidResult> InventedBundles::deleteBundle(QString) {
    co_return VoidResult();
}
QCoro::Task<Result<QString>> InventedBundles::downloadBundlePdf(QString, QString, std::shared_ptr<TransferControl>) {
    co_return Result<QString>(QString());
}

ServiceRegistry& inventedBundlesServices(BundleAnswer answer) {
    static ServiceRegistry services;
    services.reset();
    std::shared_ptr<BundleRepository> repository = std::make_shared<InventedBundles>(answer);
    services.registerInstance<BundleRepository>(repository);
    services.registerInstance(std::make_shared<DeleteApiPictureUseCase>(repository));
    services.registerInstance(std::make_shared<RestoreTrashApiPicturesUseCase>(repository));
    services.registerInstance(std::make_shared<TrashApiPicturesUseCase>(repository));
    services.registerInstance(std::make_shared<GetSavedPicturesUseCase>(repository));
    services.registerInstance(std::make_shared<GetBundlesUseCase>(repository));
    services.registerInstance(std::make_shared<DeleteBundleUseCase>(repository));
    services.registerInstance(std::make_shared<SaveBundleUseCase>(repository));
    services.registerInstance(std::make_shared<SolveBundlePictureUseCase>(repository));
    services.registerInstance(std::make_shared<SolveBundleUseCase>(repository));
    services.registerInstance(std::make_shared<RenameBundleUseCase>(repository));
    return services;
}
