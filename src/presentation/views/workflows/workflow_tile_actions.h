#pragma once

#include "models/modules/workflow/workflow_entity.h"
#include "presentation/views/workflows/workflow_step_draft_store.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <memory>

class DeleteConfirmFlow;
class DeleteConfirmWidget;
class WorkflowController;
class WorkflowPicturesPage;

// What the tiles of the workflows screen do: open a workflow in its window (renaming it from
// the window's title) and ask before deleting one. Every request carries the workflow's server
// name as listed; a name the user types gets the prefix. Refusals show the server's message.
// The step drafts follow the workflow: a rename takes them along, a deletion removes them.
class WorkflowTileActions : public QObject {
    Q_OBJECT
public:
    explicit WorkflowTileActions(
        WorkflowController& controller, QObject* parent = nullptr,
        std::shared_ptr<WorkflowStepDraftStore> drafts = std::make_shared<WorkflowStepDraftStore>());

    void open(const WorkflowEntity& workflow);
    // The question names the permanence for super administrators.
    void askToDelete(const WorkflowEntity& workflow);

    // Renames the workflow shown in `window` to the typed name; on success the window and
    // every later action use the new name, the drafts move to it (through the window while it
    // is open, else in `drafts`) and the list reloads.
    static QCoro::Task<> rename(QPointer<WorkflowController> controller, QPointer<WorkflowPicturesPage> window,
                                QString typedName, std::shared_ptr<WorkflowStepDraftStore> drafts);

    // The confirmation on screen, if any.
    DeleteConfirmWidget* confirmation() const;
    // The question for the signed-in user.
    static QString deleteQuestionKey();

private:
    QPointer<WorkflowController> m_controller;
    DeleteConfirmFlow* m_delete;
    std::shared_ptr<WorkflowStepDraftStore> m_drafts;
};
