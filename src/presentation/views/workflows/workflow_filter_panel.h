#pragma once

#include <QPointer>
#include <QWidget>

class FilterMenu;
class OnlyCompletedFilterWidget;
class WorkflowController;

// The filter panel of the uncompleted workflows: the completed-only section and "apply", which
// reloads the list with the kind the box asks for, the search in force kept. The screen shows
// it while the filter is open.
class WorkflowFilterPanel : public QWidget {
    Q_OBJECT
public:
    explicit WorkflowFilterPanel(WorkflowController& workflows, QWidget* parent = nullptr);

    FilterMenu* menu() const { return m_menu; }
    OnlyCompletedFilterWidget* onlyCompletedSection() const { return m_section; }

    QSize sizeHint() const override;

private:
    QPointer<WorkflowController> m_workflows;
    OnlyCompletedFilterWidget* m_section;
    FilterMenu* m_menu;
};
