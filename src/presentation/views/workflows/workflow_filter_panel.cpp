#include "presentation/views/workflows/workflow_filter_panel.h"

#include "presentation/common_widgets/filter_menu.h"
#include "presentation/views/workflows/only_completed_filter_widget.h"
#include "presentation/views/workflows/workflow_controller.h"

#include <QVBoxLayout>

WorkflowFilterPanel::WorkflowFilterPanel(WorkflowController& workflows, QWidget* parent)
    : QWidget(parent), m_workflows(&workflows) {
    setObjectName(QStringLiteral("workflowFilterPanel"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_section = new OnlyCompletedFilterWidget(workflows);
    m_menu = new FilterMenu(
        {m_section}, true,
        [this] {
            if (m_workflows)
                m_workflows->reloadWorkflows();
        },
        this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_menu);
}

QSize WorkflowFilterPanel::sizeHint() const { return {FilterMenu::openWidth, m_menu->sizeHint().height()}; }
