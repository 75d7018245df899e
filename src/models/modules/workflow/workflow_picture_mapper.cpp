#include "models/modules/workflow/workflow_picture_mapper.h"

WorkflowPictureEntity WorkflowPictureMapper::mapApiToEntity(const WorkflowPictureApiDto& dto) {
    WorkflowPictureEntity picture;
    picture.name = dto.name;
    picture.username = dto.username;
    picture.type = workflowTypeFromString(dto.type);
    picture.description = dto.description;
    picture.createdAt = dto.createdAt;
    picture.imageUrl = dto.imageUrl;
    picture.isTrashed = dto.isTrashed;
    picture.title = dto.title;
    return picture;
}
