#include "presentation/views/workflows/workflow_controller.h"

#include "core/clock.h"
#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "domain/modules/bundle/usecases/save_bundle_use_case.h"
#include "domain/modules/workflow/usecases/delete_workflow_use_case.h"
#include "domain/modules/workflow/usecases/get_all_workflows_use_case.h"
#include "domain/modules/workflow/usecases/get_workflow_use_case.h"
#include "domain/modules/workflow/usecases/rename_workflow_use_case.h"
#include "domain/modules/workflow/usecases/set_description_workflow_use_case.h"
#include "domain/modules/workflow/usecases/sort_workflow_pictures_use_case.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/utils/failure_message.h"
#include "presentation/utils/page_failure.h"

#include <algorithm>

namespace {

// The key a screen shows for a failure: the server's own, or the generic one when the server
// gave none or the failure happened on this side. The paged list already decides this for its
// pages; an operation's failure reads the same.

// Tells the screen about a finished operation, unless the screen asked for nothing.
void report(const VoidResult& result, const WorkflowController::ErrorHandler& onError,
            const WorkflowController::SuccessHandler& onSuccess) {
    if (!result.isFailure()) {
        if (onSuccess)
            onSuccess();
        return;
    }
    if (onError)
        onError(translate(FailureMessage::keyOf(*result.failure())));
}

QString signedInUsername() {
    auto* auth = ControllerRegistry::instance().find<AuthController>();
    if (!auth || !auth->currentUser.get())
        return QString();
    return auth->currentUser.get()->username().value_or(QString());
}

} // namespace

WorkflowController::WorkflowController(WorkflowType workflowType, ServiceRegistry& services, QObject* parent)
    : Controller(parent), m_workflowType(workflowType), m_getWorkflow(services.get<GetWorkflowUseCase>()),
      m_setDescription(services.get<SetDescriptionWorkflowUseCase>()),
      m_deleteWorkflow(services.get<DeleteWorkflowUseCase>()),
      m_renameWorkflow(services.get<RenameWorkflowUseCase>()),
      m_sortPictures(services.get<SortWorkflowPicturesUseCase>()), m_saveBundle(services.get<SaveBundleUseCase>()),
      m_uncompletedSearchController(new TextEditingController({}, this)),
      m_completedSearchController(new TextEditingController({}, this)),
      m_ownSearchController(new TextEditingController({}, this)), m_searchController(m_ownSearchController),
      m_renameController(new TextEditingController({}, this)) {
    std::shared_ptr<GetAllWorkflowsUseCase> getAll = services.get<GetAllWorkflowsUseCase>();
    // The first page is asked for here: the list starts loading as the screen opens.
    m_pagination = std::make_unique<InfinitePagination<WorkflowEntity, GetAllWorkflowsParams>>(
        [getAll](GetAllWorkflowsParams params, InfinitePaginationParams page) {
            return getAll->call(std::move(params), page);
        },
        GetAllWorkflowsParams{std::nullopt, workflowType}, perPage);
}

WorkflowController::~WorkflowController() = default;

TextEditingController* WorkflowController::searchController() const {
    // A field the screen pointed at may go before this controller does.
    return m_searchController ? m_searchController.data() : m_ownSearchController;
}

void WorkflowController::setSearchController(TextEditingController* controller) {
    m_searchController = controller ? controller : m_ownSearchController;
}

void WorkflowController::getAllWorkflows(GetAllWorkflowsParams params) {
    GetAllWorkflowsParams next;
    next.type = params.type;
    next.search = params.search ? params.search : m_pagination->params.search;
    // An empty search is no search: the request then carries none.
    if (next.search && next.search->isEmpty())
        next.search.reset();
    // The same conditions again are a refresh: the list keeps its place.
    const bool sameList = next == m_pagination->params;
    m_pagination->params = std::move(next);
    if (sameList)
        m_pagination->refresh();
    else
        m_pagination->reset();
}

void WorkflowController::refreshWorkflowBundles() { m_pagination->refresh(); }

WorkflowType WorkflowController::listKind() const {
    return onlyCompleted.get() ? WorkflowType::completed : m_workflowType;
}

void WorkflowController::reloadWorkflows() { getAllWorkflows(GetAllWorkflowsParams{std::nullopt, listKind()}); }

void WorkflowController::submitSearch(const QString& text) {
    if (text.isEmpty())
        return;
    searchText = text;
    isSearching.set(true);
    getAllWorkflows(GetAllWorkflowsParams{text, listKind()});
}

void WorkflowController::onSearchFieldChanged(const QString& text) {
    if (!isSearching.get() || !text.isEmpty())
        return;
    getAllWorkflows(GetAllWorkflowsParams{QString(), listKind()});
    isSearching.set(false);
}

QCoro::Task<> WorkflowController::getWorkflow(QString bundleName) {
    QPointer<WorkflowController> self(this);
    std::shared_ptr<GetWorkflowUseCase> useCase = m_getWorkflow;
    ++m_stepLoadsInFlight[bundleName];
    const Result<QList<WorkflowPictureEntity>> result = co_await useCase->call(bundleName);
    if (!self)
        co_return;
    const bool lastInFlight = --m_stepLoadsInFlight[bundleName] <= 0;
    if (lastInFlight)
        m_stepLoadsInFlight.remove(bundleName);
    if (result.isFailure())
        co_return;

    QList<WorkflowPictureEntity> steps = result.value();
    const int newSteps = m_unmergedNewSteps.value(bundleName);
    if (newSteps > 0) {
        const QList<WorkflowPictureEntity> stored = workflowPictures.get().value(bundleName);
        steps = stored.mid(0, std::min<qsizetype>(newSteps, stored.size())) + steps;
    }
    // Later replies may drop the new steps only once no request of before their adding is left.
    if (lastInFlight)
        m_unmergedNewSteps.remove(bundleName);
    m_loadedSteps.insert(bundleName);
    workflowPictures.update(
        [&](QHash<QString, QList<WorkflowPictureEntity>>& map) { map.insert(bundleName, std::move(steps)); });
}

QCoro::Task<> WorkflowController::sortWorkflowPictures(QString bundleName, ErrorHandler onError,
                                                       SuccessHandler onSuccess, QStringList names) {
    QPointer<WorkflowController> self(this);
    std::shared_ptr<SortWorkflowPicturesUseCase> useCase = m_sortPictures;
    SortWorkflowPicturesParams params{bundleName, names};
    const VoidResult result = co_await useCase->call(std::move(params));
    if (!self)
        co_return;
    report(result, onError, onSuccess);
}

QCoro::Task<> WorkflowController::renameWorkflow(QString bundleName, QString newName, ErrorHandler onError,
                                                 SuccessHandler onSuccess) {
    QPointer<WorkflowController> self(this);
    std::shared_ptr<RenameWorkflowUseCase> useCase = m_renameWorkflow;
    RenameWorkflowParams params{bundleName, newName};
    const VoidResult result = co_await useCase->call(std::move(params));
    if (!self)
        co_return;
    report(result, onError, onSuccess);
}

QCoro::Task<bool> WorkflowController::setWorkflowDescription(ErrorHandler onError,
                                                             SetDescriptionWorkflowsParams params) {
    QPointer<WorkflowController> self(this);
    std::shared_ptr<SetDescriptionWorkflowUseCase> useCase = m_setDescription;
    const VoidResult result = co_await useCase->call(std::move(params));
    if (!self)
        co_return false;
    report(result, onError, {});
    co_return !result.isFailure();
}

QCoro::Task<bool> WorkflowController::deleteWorkflow(QString bundleName) {
    const QString messageKey = co_await removeWorkflow(std::move(bundleName));
    co_return messageKey.isEmpty();
}

QCoro::Task<QString> WorkflowController::removeWorkflow(QString bundleName) {
    std::shared_ptr<DeleteWorkflowUseCase> useCase = m_deleteWorkflow;
    const VoidResult result = co_await useCase->call(std::move(bundleName));
    co_return result.isFailure() ? FailureMessage::keyOf(*result.failure()) : QString();
}

void WorkflowController::onAddStepPress(QString bundleName, WorkflowType type) {
    WorkflowPictureEntity step;
    step.username = signedInUsername();
    step.type = type;
    step.createdAt = Clock::now();
    // A reply that could still arrive, or the first one, must not wipe the step out.
    if (!m_loadedSteps.contains(bundleName) || m_stepLoadsInFlight.contains(bundleName))
        ++m_unmergedNewSteps[bundleName];
    workflowPictures.update(
        [&](QHash<QString, QList<WorkflowPictureEntity>>& map) { map[bundleName].prepend(std::move(step)); });
    selectedSteps = QMap<int, bool>{{0, true}};
    selectedImageUrl.clear();
    selectedPictureName.clear();
}

QCoro::Task<bool> WorkflowController::savePicturesToBundle(QString bundleName, QStringList files) {
    const QString messageKey = co_await uploadPictures(std::move(bundleName), std::move(files));
    co_return messageKey.isEmpty();
}

QCoro::Task<QString> WorkflowController::uploadPictures(QString bundleName, QStringList files,
                                                        std::shared_ptr<TransferControl> transfer) {
    std::shared_ptr<SaveBundleUseCase> useCase = m_saveBundle;
    // A workflow's folder has no bundle kind.
    BundleModel bundle = BundleModel::ofFiles(bundleName, files);
    const VoidResult result = co_await useCase->call(std::move(bundle), std::move(transfer));
    co_return result.isFailure() ? FailureMessage::keyOf(*result.failure()) : QString();
}

QCoro::Task<QString> WorkflowController::uploadPictureAs(QString bundleName, QString file, QString uploadName) {
    std::shared_ptr<SaveBundleUseCase> useCase = m_saveBundle;
    BundleModel bundle;
    bundle.name = std::move(bundleName);
    bundle.files.append(FileModel{std::move(file), std::move(uploadName)});
    const VoidResult result = co_await useCase->call(std::move(bundle), nullptr);
    co_return result.isFailure() ? FailureMessage::keyOf(*result.failure()) : QString();
}
