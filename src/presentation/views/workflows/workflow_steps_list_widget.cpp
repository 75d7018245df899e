#include "presentation/views/workflows/workflow_steps_list_widget.h"

#include "presentation/views/bundles/picture_widget.h"
#include "presentation/views/workflows/workflow_step_row_widget.h"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>

WorkflowStepsListWidget::WorkflowStepsListWidget(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("workflowStepsList"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    m_column = new QWidget();
    m_column->setObjectName(QStringLiteral("workflowStepsColumn"));
    m_column->setAutoFillBackground(false);
    m_layout = new QVBoxLayout(m_column);
    m_layout->setContentsMargins(0, 0, 8, 0);
    m_layout->setSpacing(4);
    m_layout->addStretch(1);
    setWidget(m_column);
    // The column lies on the window's white card.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    m_column->setPalette(white);
}

void WorkflowStepsListWidget::setSteps(const QList<WorkflowPictureEntity>& steps, int selectedIndex) {
    QWidget* focused = QApplication::focusWidget();
    const bool hadFocus = focused && m_column->isAncestorOf(focused);
    // Rows go later: a drop that leads here may still be running inside one of them.
    for (WorkflowStepRowWidget* row : std::as_const(m_rows)) {
        row->hide();
        m_layout->removeWidget(row);
        row->deleteLater();
    }
    m_rows.clear();
    for (int i = 0; i < steps.size(); ++i) {
        auto* row = new WorkflowStepRowWidget(i, steps.at(i), i == selectedIndex, m_column);
        // Queued, so the rows a drop or a key came from have returned before they are replaced.
        connect(row, &WorkflowStepRowWidget::activated, this, &WorkflowStepsListWidget::selectRequested,
                Qt::QueuedConnection);
        connect(row, &WorkflowStepRowWidget::moveRequested, this, &WorkflowStepsListWidget::moveRequested,
                Qt::QueuedConnection);
        connect(row, &WorkflowStepRowWidget::focusStepRequested, this, &WorkflowStepsListWidget::focusRow);
        m_layout->insertWidget(i, row);
        m_rows.append(row);
    }
    for (int i = 1; i < m_rows.size(); ++i)
        QWidget::setTabOrder(m_rows.at(i - 1)->tile(), m_rows.at(i)->tile());
    if (hadFocus)
        focusRow(selectedIndex);
}

void WorkflowStepsListWidget::focusRow(int index) {
    WorkflowStepRowWidget* target = row(index);
    if (!target)
        return;
    target->tile()->setFocus(Qt::TabFocusReason);
    ensureWidgetVisible(target);
}
