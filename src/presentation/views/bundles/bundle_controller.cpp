#include "presentation/views/bundles/bundle_controller.h"

#include "presentation/utils/failure_message.h"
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
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/localization/localization.h"

#include <QPointer>

BundleController::BundleController(ServiceRegistry& services, QObject* parent)
    : Controller(parent), m_getSavedPictures(services.get<GetSavedPicturesUseCase>()),
      m_deleteBundle(services.get<DeleteBundleUseCase>()), m_trashPictures(services.get<TrashApiPicturesUseCase>()),
      m_restorePictures(services.get<RestoreTrashApiPicturesUseCase>()),
      m_saveBundle(services.get<SaveBundleUseCase>()), m_solveBundle(services.get<SolveBundleUseCase>()),
      m_solveBundlePicture(services.get<SolveBundlePictureUseCase>()),
      m_renameBundle(services.get<RenameBundleUseCase>()), m_searchController(new TextEditingController({}, this)),
      m_renameController(new TextEditingController({}, this)) {
    // Looked up so that the module's singletons all exist once the bundle screens are up; the
    // controller itself never deletes single pictures (they are archived instead).
    services.get<DeleteApiPictureUseCase>();
    // The fetch callback captures this shared pointer by value and not the controller, so the use
    // case lives as long as the callback that calls it.
    std::shared_ptr<GetBundlesUseCase> getBundles = services.get<GetBundlesUseCase>();
    // The first page is asked for here: the list starts loading when the home screen opens.
    m_pagination = std::make_unique<InfinitePagination<BundleEntity, GetBundlesParams>>(
        [getBundles](GetBundlesParams params, InfinitePaginationParams page) {
            return getBundles->call(std::move(params), page);
        },
        GetBundlesParams{}, perPage);
}

BundleController::~BundleController() = default;

// Builds the next filter in a separate record, because `old` refers to the very params that are
// overwritten at the end. Example: with search "door", a start date and hasBroken in force, a call
// that gives just countFrom = 5 keeps "door" and hasBroken, sets countFrom to 5 and drops the
// start date.
void BundleController::filterBundles(GetBundlesParams params, bool resetHasBroken) {
    const GetBundlesParams& old = m_pagination->params;
    GetBundlesParams merged;
    // Falls back in two steps: the given search, then the one in force, then an empty text, so the
    // merged record has a search value even on the first call.
    merged.search = params.search ? params.search : (old.search ? old.search : std::optional<QString>(QString()));
    // Dates and counts are copied as they come, so an absent one clears that condition. Callers
    // that want to keep them must start from a copy of the current params.
    merged.startDate = params.startDate;
    merged.endDate = params.endDate;
    merged.countFrom = params.countFrom;
    merged.countTo = params.countTo;
    merged.hasBroken = params.hasBroken ? params.hasBroken : (resetHasBroken ? std::nullopt : old.hasBroken);
    // The list stays on reports whatever type the caller put into `params`.
    merged.type = BundleType::reports;
    // The params must be in place before the reset, which reloads with whatever they hold at that
    // moment.
    m_pagination->params = std::move(merged);
    m_pagination->reset();
}

void BundleController::refreshBundles() { m_pagination->refresh(); }

// An empty text is ignored here; dropping a search is the job of onSearchFieldChanged.
void BundleController::submitSearch(const QString& text) {
    if (text.isEmpty())
        return;
    searchText = text;
    isSearching.set(true);
    // Only the search changes: every other condition in force is carried over.
    GetBundlesParams bySearch = m_pagination->params;
    // A fresh record holding just the search would make filterBundles clear the dates and counts.
    bySearch.search = text;
    filterBundles(std::move(bySearch));
}

// Acts when the field becomes empty while a search is in force. Typing or shortening the text does
// nothing until it is submitted.
void BundleController::onSearchFieldChanged(const QString& text) {
    if (!isSearching.get() || !text.isEmpty())
        return;
    GetBundlesParams noSearch = m_pagination->params;
    // The empty text has to be a present value: an absent search would make filterBundles keep the
    // old one.
    noSearch.search = QString();
    filterBundles(std::move(noSearch));
    isSearching.set(false);
}

QCoro::Task<> BundleController::getImages(QString bundleName, bool isTrashed) {
    QPointer<BundleController> self(this);
    std::shared_ptr<GetSavedPicturesUseCase> useCase = m_getSavedPictures;
    const QPair<QString, bool> list{bundleName, isTrashed};
    const quint64 load = ++m_lastImageLoad;
    m_imageLoads.insert(list, load);
    const Result<QList<PictureEntity>> result = co_await useCase->call(bundleName, isTrashed);
    if (!self || self->m_imageLoads.value(list) != load)
        co_return;
    self->m_imageLoads.remove(list);
    if (result.isFailure())
        co_return;
    Observable<QHash<QString, QList<PictureEntity>>>& store = isTrashed ? trashedImages : bundleImages;
    const QList<PictureEntity>& pictures = result.value();
    store.update([&](QHash<QString, QList<PictureEntity>>& map) { map.insert(bundleName, pictures); });
}

QCoro::Task<bool> BundleController::deleteBundle(QString bundleName) {
    const QString messageKey = co_await removeBundle(std::move(bundleName));
    co_return messageKey.isEmpty();
}

// The failure is dereferenced just on the failing path, after isFailure() has been tested.
QCoro::Task<QString> BundleController::removeBundle(QString bundleName) {
    std::shared_ptr<DeleteBundleUseCase> useCase = m_deleteBundle;
    DeleteBundleParams params{bundleName};
    const VoidResult result = co_await useCase->call(std::move(params));
    if (!result.isFailure())
        co_return QString();
    co_return FailureMessage::keyOf(*result.failure());
}

QCoro::Task<bool> BundleController::solveBundle(QString bundleName) {
    const QString messageKey = co_await markBundleSolved(std::move(bundleName));
    co_return messageKey.isEmpty();
}

QCoro::Task<bool> BundleController::solveBundlePicture(QString bundleName, QString pictureName) {
    const QString messageKey = co_await markPictureSolved(std::move(bundleName), std::move(pictureName));
    co_return messageKey.isEmpty();
}

// Archives the picture rather than erasing it: the name travels as a one-element list through
// archivePictures.
QCoro::Task<bool> BundleController::deletePicture(QString bundleName, QString pictureName) {
    QStringList names{std::move(pictureName)};
    const QString messageKey = co_await archivePictures(std::move(bundleName), std::move(names));
    co_return messageKey.isEmpty();
}

QCoro::Task<bool> BundleController::restorePicture(QString bundleName, QString pictureName) {
    // Not a coroutine itself: it hands back the task of restorePictures, whose own parameters take
    // over the moved strings.
    return restorePictures(std::move(bundleName), QStringList{std::move(pictureName)});
}

QCoro::Task<bool> BundleController::restorePictures(QString bundleName, QStringList pictureNames) {
    const QString messageKey = co_await unarchivePictures(std::move(bundleName), std::move(pictureNames));
    co_return messageKey.isEmpty();
}

QCoro::Task<QString> BundleController::markBundleSolved(QString bundleName) {
    std::shared_ptr<SolveBundleUseCase> useCase = m_solveBundle;
    const VoidResult result = co_await useCase->call(bundleName);
    co_return result.isFailure() ? FailureMessage::keyOf(*result.failure()) : QString();
}

QCoro::Task<QString> BundleController::markPictureSolved(QString bundleName, QString pictureName) {
    std::shared_ptr<SolveBundlePictureUseCase> useCase = m_solveBundlePicture;
    const VoidResult result = co_await useCase->call(bundleName, pictureName);
    co_return result.isFailure() ? FailureMessage::keyOf(*result.failure()) : QString();
}

QCoro::Task<QString> BundleController::archivePictures(QString bundleName, QStringList pictureNames) {
    std::shared_ptr<TrashApiPicturesUseCase> useCase = m_trashPictures;
    TrashApiPicturesParams params{bundleName, pictureNames};
    const VoidResult result = co_await useCase->call(std::move(params));
    co_return result.isFailure() ? FailureMessage::keyOf(*result.failure()) : QString();
}

QCoro::Task<QString> BundleController::unarchivePictures(QString bundleName, QStringList pictureNames) {
    std::shared_ptr<RestoreTrashApiPicturesUseCase> useCase = m_restorePictures;
    RestoreTrashApiPicturesParams params{bundleName, pictureNames};
    const VoidResult result = co_await useCase->call(std::move(params));
    co_return result.isFailure() ? FailureMessage::keyOf(*result.failure()) : QString();
}

QCoro::Task<bool> BundleController::savePicturesToBundle(QString bundleName, QStringList files) {
    const QString messageKey = co_await uploadPictures(std::move(bundleName), std::move(files));
    co_return messageKey.isEmpty();
}

// `transfer` may be null, which is the default and what savePicturesToBundle uses.
QCoro::Task<QString> BundleController::uploadPictures(QString bundleName, QStringList files,
                                                      std::shared_ptr<TransferControl> transfer) {
    std::shared_ptr<SaveBundleUseCase> useCase = m_saveBundle;
    // New uploads get the same type that filterBundles fixes for the list, so they belong to the
    // bundles it asks for.
    BundleModel bundle = BundleModel::ofFiles(bundleName, files, BundleType::reports);
    const VoidResult result = co_await useCase->call(std::move(bundle), std::move(transfer));
    co_return result.isFailure() ? FailureMessage::keyOf(*result.failure()) : QString();
}

QCoro::Task<> BundleController::renameBundle(QString bundleName, QString newName,
                                             std::function<void(const QString&)> onError,
                                             std::function<void()> onSuccess) {
    QPointer<BundleController> self(this);
    std::shared_ptr<RenameBundleUseCase> useCase = m_renameBundle;
    RenameBundleParams params{bundleName, newName};
    const VoidResult result = co_await useCase->call(std::move(params));
    // Once the controller is gone neither callback runs, so callers must not count on hearing
    // back.
    if (!self)
        co_return;
    if (!result.isFailure()) {
        // Both callbacks are optional; an empty std::function would throw when called.
        if (onSuccess)
            onSuccess();
        co_return;
    }
    if (onError)
        onError(translate(FailureMessage::keyOf(*result.failure())));
}
