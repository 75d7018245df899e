#pragma once

#include "core/controller.h"
#include "core/observable.h"
#include "domain/modules/workflow/usecases/get_all_workflows_params.h"
#include "domain/modules/workflow/usecases/set_description_workflows_params.h"
#include "models/modules/workflow/workflow_entity.h"
#include "models/modules/workflow/workflow_picture_entity.h"
#include "models/modules/workflow/workflow_type.h"
#include "presentation/utils/infinite_pagination.h"

#include <QCoroTask>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class ServiceRegistry;
class TextEditingController;
class TransferControl;
class GetWorkflowUseCase;
class SetDescriptionWorkflowUseCase;
class DeleteWorkflowUseCase;
class RenameWorkflowUseCase;
class SortWorkflowPicturesUseCase;
class SaveBundleUseCase;

// Everything the workflows screen and the steps editor share: the paged workflow list (50 a
// page, page 1 asked for at construction) with its search and filter, the steps of every
// workflow opened so far and the editor's step selection. The workflows screen creates it with
// the kind it lists and owns it.
//
// Every name is the workflow's full server name, exactly as the server listed it.
class WorkflowController : public Controller {
    Q_OBJECT
public:
    static constexpr int perPage = 50;
    using ErrorHandler = std::function<void(const QString& message)>;
    using SuccessHandler = std::function<void()>;

    WorkflowController(WorkflowType workflowType, ServiceRegistry& services, QObject* parent = nullptr);
    ~WorkflowController() override;

    WorkflowType workflowType() const { return m_workflowType; }

    // Replaces the list conditions and reloads from page 1. The kind is always that of
    // `params`; the search is that of `params` when given (an empty text clears it), otherwise
    // the one in force.
    void getAllWorkflows(GetAllWorkflowsParams params);
    // Reloads from page 1 with the conditions in force.
    void refreshWorkflowBundles();

    // The kind every reload started from the screen asks for: completed workflows while the
    // only-completed filter is ticked, otherwise the screen's own kind. Refresh, clearing the
    // search and the reload after a delete all go through reloadWorkflows(), so none of them
    // drops the filter the user ticked.
    WorkflowType listKind() const;
    // getAllWorkflows with listKind(), the search in force kept.
    void reloadWorkflows();

    // The search bar. Submitting a non-empty text searches (kind from listKind()); a field
    // emptied after a search drops the search.
    void submitSearch(const QString& text);
    void onSearchFieldChanged(const QString& text);

    // Stores the steps of a workflow when the server answers; a failure leaves what was stored,
    // silently. New steps added while the workflow's steps had not been loaded yet (or while
    // this request was on its way) stay in front of the server's steps.
    QCoro::Task<> getWorkflow(QString bundleName);

    // onError gets the translated message of a server refusal; any other failure gives
    // "something_went_wrong" translated. onSuccess is called after the server accepted. Neither
    // is called once this controller is gone.
    QCoro::Task<> sortWorkflowPictures(QString bundleName, ErrorHandler onError, SuccessHandler onSuccess,
                                       QStringList names);
    QCoro::Task<> renameWorkflow(QString bundleName, QString newName, ErrorHandler onError, SuccessHandler onSuccess);
    // True when the server stored the texts; otherwise onError was told as above.
    QCoro::Task<bool> setWorkflowDescription(ErrorHandler onError, SetDescriptionWorkflowsParams params);

    // True exactly when the server deleted the workflow. Shows nothing.
    QCoro::Task<bool> deleteWorkflow(QString bundleName);
    // Like deleteWorkflow, but yields the server's message key on failure (empty on success;
    // "something_went_wrong" when no message came), for callers that show it.
    QCoro::Task<QString> removeWorkflow(QString bundleName);

    // Puts a new, empty step of the signed-in user in front of the steps of `bundleName` and
    // selects it. The steps need not be loaded yet: the step then starts the entry and is kept
    // when they arrive (see getWorkflow).
    void onAddStepPress(QString bundleName, WorkflowType type);

    // Uploads local files (in order) into the workflow's folder. True exactly when the upload
    // succeeded.
    QCoro::Task<bool> savePicturesToBundle(QString bundleName, QStringList files);
    // Like savePicturesToBundle, but yields the server's message key on failure (empty on
    // success; "something_went_wrong" when no message came). `transfer` hears the bytes sent
    // and may stop the upload.
    QCoro::Task<QString> uploadPictures(QString bundleName, QStringList files,
                                        std::shared_ptr<TransferControl> transfer = {});

    // Uploads one local file into the workflow's folder under `uploadName` whatever the file is
    // called here, so a work copy with a safe local name replaces the picture of that name.
    // Yields the server's message key on failure (empty on success).
    QCoro::Task<QString> uploadPictureAs(QString bundleName, QString file, QString uploadName);

    InfinitePagination<WorkflowEntity, GetAllWorkflowsParams>& infinitePagination() { return *m_pagination; }
    const GetAllWorkflowsParams& params() const { return m_pagination->params; }

    // Full workflow name → its steps. Views watching it rebuild when it changes.
    Observable<QHash<QString, QList<WorkflowPictureEntity>>> workflowPictures;

    TextEditingController* uncompletedSearchController() const { return m_uncompletedSearchController; }
    TextEditingController* completedSearchController() const { return m_completedSearchController; }
    // The search field in use; the screen points it at the one of its kind.
    TextEditingController* searchController() const;
    void setSearchController(TextEditingController* controller);
    TextEditingController* renameController() const { return m_renameController; }

    Observable<bool> isSearching{false};
    Observable<bool> isFilterOpen{false};
    // The only-completed filter box is ticked.
    Observable<bool> onlyCompleted{false};
    // The last submitted search text.
    QString searchText;

    // The steps editor's selection: at most one entry, index → true.
    QMap<int, bool> selectedSteps;
    QString selectedImageUrl;    // empty when the selected step has no picture
    QString selectedPictureName; // empty for a new step

private:
    WorkflowType m_workflowType;
    std::shared_ptr<GetWorkflowUseCase> m_getWorkflow;
    std::shared_ptr<SetDescriptionWorkflowUseCase> m_setDescription;
    std::shared_ptr<DeleteWorkflowUseCase> m_deleteWorkflow;
    std::shared_ptr<RenameWorkflowUseCase> m_renameWorkflow;
    std::shared_ptr<SortWorkflowPicturesUseCase> m_sortPictures;
    std::shared_ptr<SaveBundleUseCase> m_saveBundle;
    std::unique_ptr<InfinitePagination<WorkflowEntity, GetAllWorkflowsParams>> m_pagination;
    TextEditingController* m_uncompletedSearchController;
    TextEditingController* m_completedSearchController;
    TextEditingController* m_ownSearchController;
    QPointer<TextEditingController> m_searchController;
    TextEditingController* m_renameController;

    // Workflows whose steps arrived at least once.
    QSet<QString> m_loadedSteps;
    // Step requests on their way, per workflow.
    QHash<QString, int> m_stepLoadsInFlight;
    // New steps at the front of an entry that a reply must not wipe out, per workflow.
    QHash<QString, int> m_unmergedNewSteps;
};
