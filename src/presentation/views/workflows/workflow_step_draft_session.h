#pragma once

#include "presentation/views/workflows/workflow_step_draft_store.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>

// The steps editor's drafts while it is open: a change is written a moment later (one timer,
// restarted by every change), a step without unsaved work has none, and a draft found for a
// step is offered back once per opening of the editor (restore or discard).
class WorkflowStepDraftSession : public QObject {
    Q_OBJECT
public:
    static constexpr int delayMs = 1000;

    // The selected step as it is now: its key (empty: nothing to file it under), whether
    // anything is unsaved, and the draft that would be written.
    struct Snapshot {
        QString key;
        bool unsaved = false;
        WorkflowStepDraft draft;
    };
    using Source = std::function<Snapshot()>;
    // Puts a restored draft into the editor.
    using Restore = std::function<void(const WorkflowStepDraft&)>;

    WorkflowStepDraftSession(std::shared_ptr<WorkflowStepDraftStore> store, QString workflowName,
                             Source source, Restore restore, QObject* parent = nullptr);

    const WorkflowStepDraftStore& store() const { return *m_store; }
    // The workflow was renamed: what is pending is written, and every draft of the workflow
    // moves to the new name with it.
    void workflowRenamed(const QString& workflowName);
    bool isPending() const { return m_timer.isActive(); }
    // A restore question is open.
    bool isAsking() const { return m_asking; }

    // Something changed: written after the delay.
    void changed();
    // Writes what is unsaved now (or removes the draft when nothing is).
    void writeNow();
    // Forgets a pending write.
    void cancel();
    // Removes the draft of `key` (saved or discarded).
    void remove(const QString& key);
    // The draft of `key` will not be offered (it was just saved).
    void markOffered(const QString& key) { m_offered.insert(key); }
    // Asks whether to restore the draft of `key`, if there is one not offered yet.
    void offer(const QString& key);

private:
    static QCoro::Task<> ask(QPointer<WorkflowStepDraftSession> self, QString key, WorkflowStepDraft draft);

    std::shared_ptr<WorkflowStepDraftStore> m_store;
    QString m_workflowName;
    Source m_source;
    Restore m_restore;
    QTimer m_timer;
    QSet<QString> m_offered;
    bool m_asking = false;
};
