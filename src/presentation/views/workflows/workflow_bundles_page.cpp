#include "presentation/views/workflows/workflow_bundles_page.h"

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/appbar_with_search.h"
#include "presentation/common_widgets/filter_toggle_button.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/search_page_layout.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/focus_chain.h"
#include "presentation/views/workflows/workflow_controller.h"
#include "presentation/views/workflows/workflow_filter_panel.h"
#include "presentation/views/workflows/workflow_tile_actions.h"
#include "presentation/views/workflows/workflows_list_widget.h"

#include <QEvent>

WorkflowBundlesPage::WorkflowBundlesPage(WorkflowType workflowType, QWidget* parent, ServiceRegistry* services)
    : QWidget(parent), m_workflowType(workflowType) {
    setObjectName(QStringLiteral("WorkflowBundlesPage"));
    // A fresh controller every time the page opens; one left by an earlier page is replaced.
    WorkflowController& workflows = *ControllerRegistry::instance().put(
        std::make_unique<WorkflowController>(workflowType, services ? *services : ServiceRegistry::instance()), this);
    m_workflows = &workflows;
    workflows.setSearchController(workflowType == WorkflowType::completed ? workflows.completedSearchController()
                                                                           : workflows.uncompletedSearchController());
    m_actions = new WorkflowTileActions(workflows, this);

    m_appbar = new AppbarWithSearch({.controller = workflows.searchController(),
                                     .onSearch =
                                         [this](const QString& text) {
                                             if (m_workflows)
                                                 m_workflows->submitSearch(text);
                                         },
                                     .onRefresh = [this] { refreshList(); },
                                     .hintText = translate("search_bundles"),
                                     .filterOpen = false},
                                    this);
    m_list = new WorkflowsListWidget(workflows, *m_actions, this);
    // Only the uncompleted ones can be narrowed to the completed.
    if (workflowType == WorkflowType::uncompleted)
        m_panel = new WorkflowFilterPanel(workflows, this);
    SearchPageLayout::arrange(this, m_appbar, m_list, m_panel);

    if (m_panel) {
        m_filterButton = new FilterToggleButton(
            [this] {
                if (m_workflows)
                    m_workflows->isFilterOpen.set(!m_workflows->isFilterOpen.get());
            },
            this);
        m_filterButton->followPanel(m_panel);
        applyFilterOpen(workflows.isFilterOpen.get(), false);
        workflows.isFilterOpen.watch(this, [this](bool open) { applyFilterOpen(open, true); });
    }

    // Emptying the field after a search drops the search; the page listens while it is open.
    connect(workflows.searchController(), &TextEditingController::textChanged, this, [this](const QString& text) {
        if (m_workflows)
            m_workflows->onSearchFieldChanged(text);
    });
    setUpKeyboard();
    retranslate();
}

WorkflowBundlesPage::~WorkflowBundlesPage() = default;

WorkflowController* WorkflowBundlesPage::controller() const { return m_workflows; }

void WorkflowBundlesPage::applyFilterOpen(bool open, bool animated) {
    if (!m_panel)
        return;
    m_appbar->setFilterOpen(open, animated);
    m_panel->setVisible(open);
    m_filterButton->setOpen(open);
}

void WorkflowBundlesPage::setUpKeyboard() {
    m_appbar->searchButton()->setFocusPolicy(Qt::NoFocus);
    QWidget::setTabOrder(m_appbar->searchField()->editor(), m_appbar->refreshButton());
    QWidget* last = m_appbar->refreshButton();
    if (m_filterButton) {
        QWidget::setTabOrder(last, m_filterButton);
        QWidget::setTabOrder(m_filterButton, m_panel);
        // The tiles come after the open panel's controls, not between the button and the panel.
        last = FocusChain::lastWithin(m_panel);
    }
    m_list->chainAfter(last);
}

void WorkflowBundlesPage::focusSearch() { m_appbar->focusSearch(); }

void WorkflowBundlesPage::refreshList() {
    if (!m_workflows)
        return;
    // Completed while the completed-only box is ticked, the search in force kept.
    m_workflows->reloadWorkflows();
}

void WorkflowBundlesPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_filterButton)
        m_filterButton->place();
}

void WorkflowBundlesPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void WorkflowBundlesPage::retranslate() {
    m_appbar->setHintText(translate("search_bundles"));
    if (m_filterButton)
        m_filterButton->setToolTip(translate("filters"));
}
