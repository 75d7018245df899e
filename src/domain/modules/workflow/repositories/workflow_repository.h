#pragma once

#include "core/result.h"
#include "models/common/infinite_pagination_params.h"
#include "models/modules/workflow/workflow_entity.h"
#include "models/modules/workflow/workflow_picture_entity.h"
#include "models/modules/workflow/workflow_type.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <optional>

// Workflows on the server. Every name is the workflow's full server name.
class WorkflowRepository {
public:
    virtual ~WorkflowRepository() = default;

    virtual QCoro::Task<Result<QList<WorkflowEntity>>> getAllWorkflows(InfinitePaginationParams paging,
                                                                        std::optional<QString> search,
                                                                        WorkflowType type) = 0;
    virtual QCoro::Task<Result<QList<WorkflowPictureEntity>>> getWorkflow(QString bundleName) = 0;
    virtual QCoro::Task<VoidResult> sortWorkflowPictures(QString bundleName, QStringList pictureNames) = 0;
    virtual QCoro::Task<VoidResult> renameWorkflow(QString newName, QString bundleName) = 0;
    virtual QCoro::Task<VoidResult> setDescriptionWorkflows(QString bundleName, QString description,
                                                            QString pictureName, QString title) = 0;
    virtual QCoro::Task<VoidResult> deleteWorkflow(QString bundleName) = 0;
};
