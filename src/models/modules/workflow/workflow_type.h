#pragma once

#include <QString>

// The kind of a workflow: completed ones are reviewed by administrators, uncompleted ones are
// worked through by super administrators.
enum class WorkflowType { completed, uncompleted };

// "completed" or "uncompleted", as the server names the kinds.
QString workflowTypeName(WorkflowType type);
// Only the exact text "completed" is a completed workflow; anything else is uncompleted.
WorkflowType workflowTypeFromString(const QString& text);
