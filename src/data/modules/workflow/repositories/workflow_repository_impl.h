#pragma once

#include "data/modules/workflow/remote/workflow_api_data_source.h"
#include "domain/modules/workflow/repositories/workflow_repository.h"

#include <memory>

// Forwards to the API data source; the two lists are mapped to entities here.
class WorkflowRepositoryImpl final : public WorkflowRepository {
public:
    explicit WorkflowRepositoryImpl(std::shared_ptr<WorkflowApiDataSource> api) : m_api(std::move(api)) {}

    QCoro::Task<Result<QList<WorkflowEntity>>> getAllWorkflows(InfinitePaginationParams paging,
                                                                std::optional<QString> search,
                                                                WorkflowType type) override;
    QCoro::Task<Result<QList<WorkflowPictureEntity>>> getWorkflow(QString bundleName) override;
    QCoro::Task<VoidResult> sortWorkflowPictures(QString bundleName, QStringList pictureNames) override;
    QCoro::Task<VoidResult> renameWorkflow(QString newName, QString bundleName) override;
    QCoro::Task<VoidResult> setDescriptionWorkflows(QString bundleName, QString description, QString pictureName,
                                                    QString title) override;
    QCoro::Task<VoidResult> deleteWorkflow(QString bundleName) override;

private:
    std::shared_ptr<WorkflowApiDataSource> m_api;
};
