#pragma once

#include "models/modules/workflow/workflow_entity.h"
#include "presentation/views/bundles/day_grouped_folder_list.h"

#include <QList>
#include <QPointer>

class WorkflowController;
class WorkflowTileActions;

// The workflows screen's list: the loaded workflows as folder tiles grouped by the day of their
// last change, newest first, named without the server's prefix, the first picture as cover.
// Enter opens a workflow, Delete asks to delete it (super administrators).
class WorkflowsListWidget : public DayGroupedFolderList {
    Q_OBJECT
public:
    WorkflowsListWidget(WorkflowController& workflows, WorkflowTileActions& actions, QWidget* parent = nullptr);
    ~WorkflowsListWidget() override;

protected:
    bool hasItems() const override;
    bool isSearching() const override;
    QString searchText() const override;
    void syncTiles() override;

private:
    FolderWidget* makeTile(const WorkflowEntity& workflow);
    void applyRole();

    QPointer<WorkflowController> m_workflows;
    WorkflowTileActions& m_actions;
    // Per group on screen, the workflows its tiles show.
    QList<QList<WorkflowEntity>> m_shown;
    bool m_superAdmin = false;
};
