#pragma once

#include "models/modules/workflow/workflow_entity.h"
#include "presentation/views/bundles/day_grouped_folder_list.h"

#include <QPointer>

class WorkflowController;
class WorkflowFolderModel;
class WorkflowTileActions;

// The workflows screen's list: the loaded workflows as folder tiles grouped by the day of their
// last change, newest first, named without the server's prefix, the first picture as cover.
// Enter opens a workflow, Delete asks to delete it (super administrators).
class WorkflowsListWidget : public DayGroupedFolderList {
    Q_OBJECT
public:
    WorkflowsListWidget(WorkflowController& workflows, WorkflowTileActions& actions, QWidget* parent = nullptr);
    ~WorkflowsListWidget() override;

    WorkflowFolderModel* workflowModel() const { return m_model; }

protected:
    bool hasItems() const override;
    bool isSearching() const override;
    QString searchText() const override;
    void syncModel() override;
    void openItem(int item) override;
    void askToDeleteItem(int item) override;

private:
    void applyRole();

    QPointer<WorkflowController> m_workflows;
    WorkflowTileActions& m_actions;
    WorkflowFolderModel* m_model;
    bool m_superAdmin = false;
};
