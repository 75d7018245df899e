#pragma once

#include "models/modules/workflow/workflow_type.h"

#include <QString>
#include <optional>

// The conditions of the workflow list: an optional search and the kind.
struct GetAllWorkflowsParams {
    std::optional<QString> search;
    WorkflowType type = WorkflowType::uncompleted;
    bool operator==(const GetAllWorkflowsParams&) const = default;
};
