#include "presentation/views/workflows/workflows_list_widget.h"

#include "core/controller_registry.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/views/workflows/workflow_controller.h"
#include "presentation/views/workflows/workflow_folder_model.h"
#include "presentation/views/workflows/workflow_tile_actions.h"

WorkflowsListWidget::WorkflowsListWidget(WorkflowController& workflows, WorkflowTileActions& actions,
                                         QWidget* parent)
    : DayGroupedFolderList(parent), m_workflows(&workflows), m_actions(actions),
      m_model(new WorkflowFolderModel(workflows, this)) {
    setObjectName(QStringLiteral("workflowsList"));
    m_superAdmin = AuthController::signedInMayRemoveContent();
    showModel(m_model);
    auto& pagination = workflows.infinitePagination();
    pagination.items.watch(this, [this](const QList<WorkflowEntity>&) { rebuild(); });
    workflows.isSearching.watch(this, [this](bool) { rebuild(); });
    if (auto* auth = ControllerRegistry::instance().find<AuthController>())
        auth->currentUser.watch(this, [this](const std::optional<CurrentUser>&) { applyRole(); });
    showLoader(pagination);
}

WorkflowsListWidget::~WorkflowsListWidget() = default;

bool WorkflowsListWidget::hasItems() const {
    return m_workflows && !m_workflows->infinitePagination().items.get().isEmpty();
}

bool WorkflowsListWidget::isSearching() const { return m_workflows && m_workflows->isSearching.get(); }

QString WorkflowsListWidget::searchText() const { return m_workflows ? m_workflows->searchText : QString(); }

void WorkflowsListWidget::syncModel() {
    m_model->setMayDelete(m_superAdmin);
    m_model->setSearch(isSearching() ? searchText() : QString());
}

void WorkflowsListWidget::openItem(int item) {
    if (m_workflows && item >= 0 && item < m_workflows->infinitePagination().items.get().size())
        m_actions.open(m_workflows->infinitePagination().items.get().at(item));
}

void WorkflowsListWidget::askToDeleteItem(int item) {
    if (m_superAdmin && m_workflows && item >= 0 && item < m_workflows->infinitePagination().items.get().size())
        m_actions.askToDelete(m_workflows->infinitePagination().items.get().at(item));
}

void WorkflowsListWidget::applyRole() {
    const bool superAdmin = AuthController::signedInMayRemoveContent();
    if (superAdmin == m_superAdmin)
        return;
    m_superAdmin = superAdmin;
    syncModel();
}
