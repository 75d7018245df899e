#include "models/modules/workflow/workflow_type.h"

QString workflowTypeName(WorkflowType type) {
    switch (type) {
    case WorkflowType::completed:
        return QStringLiteral("completed");
    case WorkflowType::uncompleted:
        break;
    }
    return QStringLiteral("uncompleted");
}

WorkflowType workflowTypeFromString(const QString& text) {
    // The server may invent further kinds; until the client knows them they are still work to do.
    return text == QLatin1String("completed") ? WorkflowType::completed : WorkflowType::uncompleted;
}
