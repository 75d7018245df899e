#pragma once

#include "models/modules/workflow/workflow_entity.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

class DeleteConfirmFlow;
class DeleteConfirmWidget;
class WorkflowController;
class WorkflowPicturesPage;

// What the tiles of the workflows screen do: open a workflow in its window (renaming it from
// the window's title) and ask before deleting one. Every request carries the workflow's server
// name as listed; a name the user types gets the prefix. Refusals show the server's message.
class WorkflowTileActions : public QObject {
    Q_OBJECT
public:
    explicit WorkflowTileActions(WorkflowController& controller, QObject* parent = nullptr);

    void open(const WorkflowEntity& workflow);
    // The question names the permanence for super administrators.
    void askToDelete(const WorkflowEntity& workflow);

    // Renames the workflow shown in `window` to the typed name; on success the window and
    // every later action use the new name and the list reloads.
    static QCoro::Task<> rename(QPointer<WorkflowController> controller, QPointer<WorkflowPicturesPage> window,
                                QString typedName);

    // The confirmation on screen, if any.
    DeleteConfirmWidget* confirmation() const;
    // The question for the signed-in user.
    static QString deleteQuestionKey();

private:
    QPointer<WorkflowController> m_controller;
    DeleteConfirmFlow* m_delete;
};
