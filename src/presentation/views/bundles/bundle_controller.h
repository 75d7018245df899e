#pragma once

#include "core/controller.h"
#include "core/observable.h"
#include "domain/modules/bundle/usecases/get_bundles_params.h"
#include "models/modules/bundle/bundle_entity.h"
#include "models/modules/bundle/picture_entity.h"
#include "presentation/utils/infinite_pagination.h"

#include <QCoroTask>
#include <QHash>
#include <QPair>
#include <QStringList>
#include <functional>
#include <memory>

class ServiceRegistry;
class TextEditingController;
class GetSavedPicturesUseCase;
class DeleteBundleUseCase;
class TrashApiPicturesUseCase;
class RestoreTrashApiPicturesUseCase;
class SaveBundleUseCase;
class SolveBundleUseCase;
class SolveBundlePictureUseCase;
class RenameBundleUseCase;
class TransferControl;

// Everything the bundle screens share: the paged bundle list (50 a page, page 1 asked for at
// construction) with its search, the pictures of every bundle opened so far, the flags of the
// open bundle window and the search and rename inputs. Lives as long as the home screen.
//
// The list filter is one record: a search, a refresh or the reload after a change keeps every
// condition in force; only filterBundles replaces conditions.
class BundleController : public Controller {
    Q_OBJECT
public:
    static constexpr int perPage = 50;

    explicit BundleController(ServiceRegistry& services, QObject* parent = nullptr);
    ~BundleController() override;

    // Replaces the list filter and reloads from page 1. `search`: given replaces, absent keeps
    // (an empty text clears). Dates and counts: exactly those of `params`. `hasBroken`: given
    // replaces; absent keeps the one in force unless `resetHasBroken`.
    void filterBundles(GetBundlesParams params, bool resetHasBroken = false);
    // Reloads from page 1 with the filter in force.
    void refreshBundles();

    // The search bar. Submitting a non-empty text searches (other conditions stay); a field
    // emptied after a search drops the search.
    void submitSearch(const QString& text);
    void onSearchFieldChanged(const QString& text);

    // Stores a bundle's pictures (archived ones under trashedImages) when the server answers;
    // a failure leaves what was stored, silently. Of overlapping loads of one list the one asked
    // for last wins: an older answer that arrives after it was asked for is dropped.
    QCoro::Task<> getImages(QString bundleName, bool isTrashed = false);

    // The yes/no operations: true exactly when the server accepted. They show nothing.
    QCoro::Task<bool> deleteBundle(QString bundleName);
    QCoro::Task<bool> solveBundle(QString bundleName);
    QCoro::Task<bool> solveBundlePicture(QString bundleName, QString pictureName);
    QCoro::Task<bool> deletePicture(QString bundleName, QString pictureName);
    QCoro::Task<bool> restorePicture(QString bundleName, QString pictureName);
    QCoro::Task<bool> restorePictures(QString bundleName, QStringList pictureNames);
    // The same operations yielding the server's message key on failure (empty on success;
    // "something_went_wrong" when no message came), for the bundle window, which shows them.
    // Names go in one request.
    QCoro::Task<QString> markBundleSolved(QString bundleName);
    QCoro::Task<QString> markPictureSolved(QString bundleName, QString pictureName);
    QCoro::Task<QString> archivePictures(QString bundleName, QStringList pictureNames);
    QCoro::Task<QString> unarchivePictures(QString bundleName, QStringList pictureNames);
    // Like deleteBundle, but yields the server's message key on failure (empty on success;
    // "something_went_wrong" when no message came), for callers that show it.
    QCoro::Task<QString> removeBundle(QString bundleName);
    // Uploads local files (in order) into `bundleName`; a new name makes a new bundle.
    QCoro::Task<bool> savePicturesToBundle(QString bundleName, QStringList files);
    // Like savePicturesToBundle, but yields the server's message key on failure (empty on
    // success; "something_went_wrong" when no message came), for callers that show it.
    // `transfer` hears the bytes sent and may stop the upload; a stopped upload yields
    // "something_went_wrong" too (the caller asks the transfer whether it was stopped).
    QCoro::Task<QString> uploadPictures(QString bundleName, QStringList files,
                                        std::shared_ptr<TransferControl> transfer = {});

    // onError gets the translated message of a server refusal; other failures give
    // "something_went_wrong" translated.
    QCoro::Task<> renameBundle(QString bundleName, QString newName,
                               std::function<void(const QString&)> onError, std::function<void()> onSuccess);

    InfinitePagination<BundleEntity, GetBundlesParams>& infinitePagination() { return *m_pagination; }
    const GetBundlesParams& params() const { return m_pagination->params; }

    Observable<QHash<QString, QList<PictureEntity>>> bundleImages;
    Observable<QHash<QString, QList<PictureEntity>>> trashedImages;
    TextEditingController* searchController() const { return m_searchController; }
    TextEditingController* renameController() const { return m_renameController; }
    QString searchText;
    Observable<bool> isSearching{false};
    Observable<bool> bundleHasTrashed{false};
    Observable<QString> newBundleName;
    bool bundleSolved = false;

private:
    std::shared_ptr<GetSavedPicturesUseCase> m_getSavedPictures;
    std::shared_ptr<DeleteBundleUseCase> m_deleteBundle;
    std::shared_ptr<TrashApiPicturesUseCase> m_trashPictures;
    std::shared_ptr<RestoreTrashApiPicturesUseCase> m_restorePictures;
    std::shared_ptr<SaveBundleUseCase> m_saveBundle;
    std::shared_ptr<SolveBundleUseCase> m_solveBundle;
    std::shared_ptr<SolveBundlePictureUseCase> m_solveBundlePicture;
    std::shared_ptr<RenameBundleUseCase> m_renameBundle;
    std::unique_ptr<InfinitePagination<BundleEntity, GetBundlesParams>> m_pagination;
    TextEditingController* m_searchController;
    TextEditingController* m_renameController;
    // The latest picture load asked for, per bundle and list (archive or not).
    QHash<QPair<QString, bool>, quint64> m_imageLoads;
    quint64 m_lastImageLoad = 0;
};
