#pragma once

#include "models/modules/workflow/workflow_picture_api_dto.h"
#include "models/modules/workflow/workflow_picture_entity.h"

namespace WorkflowPictureMapper {
// Every field is copied; the kind goes through workflowTypeFromString.
WorkflowPictureEntity mapApiToEntity(const WorkflowPictureApiDto& dto);
} // namespace WorkflowPictureMapper
