#include "data/modules/workflow/repositories/workflow_repository_impl.h"

#include "data/utils/api_decoding.h"
#include "models/modules/workflow/workflow_mapper.h"
#include "models/modules/workflow/workflow_picture_mapper.h"

QCoro::Task<Result<QList<WorkflowEntity>>> WorkflowRepositoryImpl::getAllWorkflows(InfinitePaginationParams paging,
                                                                                  std::optional<QString> search,
                                                                                  WorkflowType type) {
    const auto list = co_await m_api->getAllWorkflows(paging, std::move(search), type);
    co_return ApiDecoding::mapAll<WorkflowEntity, WorkflowApiDto>(list, &WorkflowMapper::mapApiToEntity);
}

QCoro::Task<Result<QList<WorkflowPictureEntity>>> WorkflowRepositoryImpl::getWorkflow(QString bundleName) {
    const auto list = co_await m_api->getWorkflow(std::move(bundleName));
    co_return ApiDecoding::mapAll<WorkflowPictureEntity, WorkflowPictureApiDto>(
        list, &WorkflowPictureMapper::mapApiToEntity);
}

QCoro::Task<VoidResult> WorkflowRepositoryImpl::sortWorkflowPictures(QString bundleName, QStringList pictureNames) {
    return m_api->sortWorkflowPictures(std::move(bundleName), std::move(pictureNames));
}

QCoro::Task<VoidResult> WorkflowRepositoryImpl::renameWorkflow(QString newName, QString bundleName) {
    return m_api->renameWorkflow(std::move(newName), std::move(bundleName));
}

QCoro::Task<VoidResult> WorkflowRepositoryImpl::setDescriptionWorkflows(QString bundleName, QString description,
                                                                        QString pictureName, QString title) {
    return m_api->setDescriptionWorkflow(std::move(bundleName), std::move(description), std::move(pictureName),
                                         std::move(title));
}

QCoro::Task<VoidResult> WorkflowRepositoryImpl::deleteWorkflow(QString bundleName) {
    return m_api->deleteWorkflow(std::move(bundleName));
}
