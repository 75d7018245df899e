#include "presentation/views/workflows/workflow_names.h"

const QString WorkflowNames::prefix = QStringLiteral("ARBEITSABLAUF");

QString WorkflowNames::displayName(const QString& serverName) {
    QString shown = serverName;
    const qsizetype at = shown.indexOf(prefix);
    if (at >= 0)
        shown.remove(at, prefix.size());
    return shown;
}

QString WorkflowNames::serverName(const QString& typedName) { return prefix + typedName; }
