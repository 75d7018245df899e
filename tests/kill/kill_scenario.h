#pragma once

#include "presentation/views/workflows/workflow_step_draft_store.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

// What the kill harness and the test that kills it agree on: the names it works under and
// the content of the n-th step edit, so that the test can tell the old draft from the new.
namespace kill_scenario {

inline const QString workflowName = QStringLiteral("kill-workflow");
inline const QString stepKey = QStringLiteral("/pictures/step-one.png");
inline const QString bundleName = QStringLiteral("kill bundle");

// Large enough that writing it takes a moment a kill can fall into.
inline WorkflowStepDraft draftOfEdit(int edit) {
    QByteArray annotations(512 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(quint32(edit) + 1);
    generator.fillRange(reinterpret_cast<quint32*>(annotations.data()), annotations.size() / 4);
    return WorkflowStepDraft{QStringLiteral("Step edit %1").arg(edit),
                             QStringLiteral("Description of edit %1").arg(edit), annotations};
}

} // namespace kill_scenario
