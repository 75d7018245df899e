#pragma once

#include "models/modules/workflow/workflow_picture_entity.h"

#include <QList>
#include <QScrollArea>

class QVBoxLayout;
class WorkflowStepRowWidget;

// The scrolling column of step rows. It only shows and reports: the page decides what a
// selection or a move does and hands the new list back.
class WorkflowStepsListWidget : public QScrollArea {
    Q_OBJECT
public:
    explicit WorkflowStepsListWidget(QWidget* parent = nullptr);

    // Rebuilds the rows; the keyboard focus, when it was on a row, goes to the selected one.
    void setSteps(const QList<WorkflowPictureEntity>& steps, int selectedIndex);
    const QList<WorkflowStepRowWidget*>& rows() const { return m_rows; }
    WorkflowStepRowWidget* row(int index) const {
        return index >= 0 && index < m_rows.size() ? m_rows.at(index) : nullptr;
    }
    void focusRow(int index);

Q_SIGNALS:
    void selectRequested(int index);
    void moveRequested(int from, int to);

private:
    QWidget* m_column;
    QVBoxLayout* m_layout;
    QList<WorkflowStepRowWidget*> m_rows;
};
