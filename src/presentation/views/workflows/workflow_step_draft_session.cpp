#include "presentation/views/workflows/workflow_step_draft_session.h"

#include "presentation/common_widgets/app_dialogs.h"

WorkflowStepDraftSession::WorkflowStepDraftSession(std::shared_ptr<WorkflowStepDraftStore> store,
                                                   QString workflowName, Source source, Restore restore,
                                                   QObject* parent)
    : QObject(parent), m_store(std::move(store)), m_workflowName(std::move(workflowName)),
      m_source(std::move(source)), m_restore(std::move(restore)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, &WorkflowStepDraftSession::writeNow);
}

void WorkflowStepDraftSession::workflowRenamed(const QString& workflowName) {
    if (workflowName == m_workflowName)
        return;
    if (isPending())
        writeNow();
    m_store->moveWorkflow(m_workflowName, workflowName);
    m_workflowName = workflowName;
}

void WorkflowStepDraftSession::changed() {
    m_timer.start();
}

void WorkflowStepDraftSession::cancel() {
    m_timer.stop();
}

void WorkflowStepDraftSession::writeNow() {
    m_timer.stop();
    const Snapshot now = m_source();
    if (now.key.isEmpty())
        return;
    if (now.unsaved) {
        // A draft this editor wrote is its own work, not one found from an earlier session:
        // the reload after a save must not offer it back.
        m_offered.insert(now.key);
        m_store->write(m_workflowName, now.key, now.draft);
    } else
        m_store->remove(m_workflowName, now.key);
}

void WorkflowStepDraftSession::remove(const QString& key) {
    m_timer.stop();
    if (!key.isEmpty())
        m_store->remove(m_workflowName, key);
}

void WorkflowStepDraftSession::offer(const QString& key) {
    if (key.isEmpty() || m_offered.contains(key) || m_asking)
        return;
    const std::optional<WorkflowStepDraft> draft = m_store->read(m_workflowName, key);
    if (!draft)
        return;
    m_offered.insert(key);
    ask(this, key, *draft);
}

QCoro::Task<> WorkflowStepDraftSession::ask(QPointer<WorkflowStepDraftSession> self, QString key,
                                            WorkflowStepDraft draft) {
    self->m_asking = true;
    const std::optional<bool> answer = co_await AppDialogs::askQuestion(
        QStringLiteral("draft_found_question"), QStringLiteral("restore_draft"), QStringLiteral("discard"));
    if (!self)
        co_return;
    self->m_asking = false;
    // Dismissed, or the editor went on to another step: the draft stays for another time.
    if (!answer || self->m_source().key != key)
        co_return;
    if (*answer)
        self->m_restore(draft);
    else
        self->m_store->remove(self->m_workflowName, key);
}
