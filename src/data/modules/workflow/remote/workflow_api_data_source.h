#pragma once

#include "core/result.h"
#include "data/modules/workflow/remote/workflow_api_service.h"
#include "models/modules/workflow/workflow_api_dto.h"
#include "models/modules/workflow/workflow_picture_api_dto.h"

#include <QList>
#include <memory>

// Sends the workflow requests and decodes their replies; whatever is thrown on the way comes
// back as a LocalFailure, an unsuccessful reply as an ApiFailure.
class WorkflowApiDataSource {
public:
    explicit WorkflowApiDataSource(std::shared_ptr<WorkflowApiService> service) : m_service(std::move(service)) {}

    QCoro::Task<Result<QList<WorkflowApiDto>>> getAllWorkflows(InfinitePaginationParams paging,
                                                               std::optional<QString> search, WorkflowType type);
    QCoro::Task<Result<QList<WorkflowPictureApiDto>>> getWorkflow(QString bundleName);
    QCoro::Task<VoidResult> sortWorkflowPictures(QString bundleName, QStringList pictureNames);
    QCoro::Task<VoidResult> renameWorkflow(QString newName, QString bundleName);
    QCoro::Task<VoidResult> setDescriptionWorkflow(QString bundleName, QString description, QString pictureName,
                                                   QString title);
    QCoro::Task<VoidResult> deleteWorkflow(QString bundleName);

private:
    std::shared_ptr<WorkflowApiService> m_service;
};
