#include "models/modules/workflow/workflow_mapper.h"

WorkflowEntity WorkflowMapper::mapApiToEntity(const WorkflowApiDto& dto) {
    WorkflowEntity workflow;
    workflow.id = dto.id;
    workflow.name = dto.name;
    workflow.type = workflowTypeFromString(dto.type);
    workflow.createdAt = dto.createdAt;
    workflow.updatedAt = dto.updatedAt;
    if (!dto.images.isEmpty())
        workflow.thumbnailUrl = dto.images.first();
    return workflow;
}
