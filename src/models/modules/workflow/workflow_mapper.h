#pragma once

#include "models/modules/workflow/workflow_api_dto.h"
#include "models/modules/workflow/workflow_entity.h"

namespace WorkflowMapper {
// Every field is copied; the kind goes through workflowTypeFromString.
WorkflowEntity mapApiToEntity(const WorkflowApiDto& dto);
} // namespace WorkflowMapper
