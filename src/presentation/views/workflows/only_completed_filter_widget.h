#pragma once

#include <QPointer>
#include <QWidget>

class CheckBoxFilter;
class FilterTitleWidget;
class QLabel;
class WorkflowController;

// The filter section of the uncompleted workflows: "show only" with one box, "completed",
// ticked while only completed workflows are wanted. Ticking changes the wish only; the panel's
// "apply" reloads. The title's cross unticks.
class OnlyCompletedFilterWidget : public QWidget {
    Q_OBJECT
public:
    explicit OnlyCompletedFilterWidget(WorkflowController& workflows, QWidget* parent = nullptr);

    FilterTitleWidget* title() const { return m_title; }
    CheckBoxFilter* checkBox() const { return m_box; }
    QLabel* boxLabel() const { return m_label; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QPointer<WorkflowController> m_workflows;
    FilterTitleWidget* m_title;
    CheckBoxFilter* m_box;
    QLabel* m_label;
};
