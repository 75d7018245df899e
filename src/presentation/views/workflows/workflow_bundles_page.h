#pragma once

#include "models/modules/workflow/workflow_type.h"
#include "presentation/views/home/home_section_page.h"

#include <QPointer>
#include <QWidget>

class AppbarWithSearch;
class ServiceRegistry;
class FilterToggleButton;
class WorkflowController;
class WorkflowFilterPanel;
class WorkflowTileActions;
class WorkflowsListWidget;

// The workflows of one kind as folder tiles grouped by day, under the search bar. On the
// uncompleted page a round filter button opens a panel that narrows the list to completed
// workflows. Each opening starts afresh: the page registers a new WorkflowController (page 1
// loads at once; search and filter start empty), which goes with the page.
//
// Keyboard: Tab goes search field → refresh → filter button → (the open panel) → the tiles;
// the arrow keys move between tiles, Enter opens, Delete asks to delete (super administrators);
// the home screen's Ctrl+F and F5 reach focusSearch() and refreshList().
class WorkflowBundlesPage : public QWidget, public HomeSectionPage {
    Q_OBJECT
public:
    // `services` holds the use cases of the page's controller; the application's by default.
    explicit WorkflowBundlesPage(WorkflowType workflowType, QWidget* parent = nullptr,
                                 ServiceRegistry* services = nullptr);
    ~WorkflowBundlesPage() override;

    void focusSearch() override;
    void refreshList() override;

    WorkflowType workflowType() const { return m_workflowType; }
    WorkflowController* controller() const;
    AppbarWithSearch* appbar() const { return m_appbar; }
    WorkflowsListWidget* list() const { return m_list; }
    WorkflowTileActions* actions() const { return m_actions; }
    // Only on the uncompleted page.
    WorkflowFilterPanel* filterPanel() const { return m_panel; }
    FilterToggleButton* filterButton() const { return m_filterButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyFilterOpen(bool open, bool animated);
    void setUpKeyboard();
    void retranslate();

    WorkflowType m_workflowType;
    QPointer<WorkflowController> m_workflows;
    WorkflowTileActions* m_actions = nullptr;
    AppbarWithSearch* m_appbar = nullptr;
    WorkflowsListWidget* m_list = nullptr;
    WorkflowFilterPanel* m_panel = nullptr;
    FilterToggleButton* m_filterButton = nullptr;
};
