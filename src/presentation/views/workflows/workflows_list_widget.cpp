#include "presentation/views/workflows/workflows_list_widget.h"

#include "core/controller_registry.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/views/bundles/folder_widget.h"
#include "presentation/views/workflows/grouped_workflow_view_model.h"
#include "presentation/views/workflows/workflow_controller.h"
#include "presentation/views/workflows/workflow_names.h"
#include "presentation/views/workflows/workflow_tile_actions.h"

WorkflowsListWidget::WorkflowsListWidget(WorkflowController& workflows, WorkflowTileActions& actions,
                                         QWidget* parent)
    : DayGroupedFolderList(parent), m_workflows(&workflows), m_actions(actions) {
    setObjectName(QStringLiteral("workflowsList"));
    auto& pagination = workflows.infinitePagination();
    pagination.items.watch(this, [this](const QList<WorkflowEntity>&) { rebuild(); });
    workflows.isSearching.watch(this, [this](bool) { rebuild(); });
    if (auto* auth = ControllerRegistry::instance().find<AuthController>())
        auth->currentUser.watch(this, [this](const std::optional<CurrentUser>&) { applyRole(); });
    m_superAdmin = AuthController::signedInMayRemoveContent();
    showLoader(pagination);
}

WorkflowsListWidget::~WorkflowsListWidget() = default;

bool WorkflowsListWidget::hasItems() const {
    return m_workflows && !m_workflows->infinitePagination().items.get().isEmpty();
}

bool WorkflowsListWidget::isSearching() const { return m_workflows && m_workflows->isSearching.get(); }

QString WorkflowsListWidget::searchText() const { return m_workflows ? m_workflows->searchText : QString(); }

FolderWidget* WorkflowsListWidget::makeTile(const WorkflowEntity& workflow) {
    QPointer<WorkflowsListWidget> self(this);
    auto* tile = new FolderWidget({.name = WorkflowNames::displayName(workflow.name),
                                   .thumbnailUrl = workflow.thumbnailUrl,
                                   .searchText = searchText(),
                                   .isSearching = isSearching(),
                                   .onOpen =
                                       [self, workflow] {
                                           if (self)
                                               self->m_actions.open(workflow);
                                       },
                                   .onDelete =
                                       [self, workflow] {
                                           if (self && self->m_superAdmin)
                                               self->m_actions.askToDelete(workflow);
                                       },
                                   .mayDelete = m_superAdmin});
    return tile;
}

void WorkflowsListWidget::syncTiles() {
    if (!m_workflows)
        return;
    const QList<GroupedWorkflowViewModel> wanted =
        state() != State::loading ? GroupedWorkflowViewModel::of(m_workflows->infinitePagination().items.get(),
                                                                 [](const WorkflowEntity& workflow) {
                                                                     return workflow.updatedAt;
                                                                 })
                                  : QList<GroupedWorkflowViewModel>();
    syncGroups(wanted, m_shown, [this](const WorkflowEntity& workflow) { return makeTile(workflow); });
}

void WorkflowsListWidget::applyRole() {
    const bool superAdmin = AuthController::signedInMayRemoveContent();
    if (superAdmin == m_superAdmin)
        return;
    m_superAdmin = superAdmin;
    for (FolderWidget* tile : folderTiles())
        tile->setMayDelete(superAdmin);
}
