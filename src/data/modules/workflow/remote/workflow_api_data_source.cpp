#include "data/modules/workflow/remote/workflow_api_data_source.h"

#include "data/utils/api_decoding.h"

using ApiDecoding::dataList;
using ApiDecoding::sendAndDecode;
using ApiDecoding::sendOnly;

QCoro::Task<Result<QList<WorkflowApiDto>>> WorkflowApiDataSource::getAllWorkflows(InfinitePaginationParams paging,
                                                                                  std::optional<QString> search,
                                                                                  WorkflowType type) {
    auto service = m_service;
    return sendAndDecode<QList<WorkflowApiDto>>(
        [service, paging, search, type] { return service->getAllWorkflows(paging, search, type); },
        [](const std::optional<Json>& data) { return dataList<WorkflowApiDto>(data, "workflow list reply"); });
}

QCoro::Task<Result<QList<WorkflowPictureApiDto>>> WorkflowApiDataSource::getWorkflow(QString bundleName) {
    auto service = m_service;
    return sendAndDecode<QList<WorkflowPictureApiDto>>(
        [service, bundleName] { return service->getWorkflow(bundleName); },
        [](const std::optional<Json>& data) { return dataList<WorkflowPictureApiDto>(data, "workflow step reply"); });
}

QCoro::Task<VoidResult> WorkflowApiDataSource::sortWorkflowPictures(QString bundleName, QStringList pictureNames) {
    auto service = m_service;
    return sendOnly(
        [service, bundleName, pictureNames] { return service->sortWorkflowPictures(bundleName, pictureNames); });
}

QCoro::Task<VoidResult> WorkflowApiDataSource::renameWorkflow(QString newName, QString bundleName) {
    auto service = m_service;
    return sendOnly([service, newName, bundleName] { return service->renameWorkflow(newName, bundleName); });
}

QCoro::Task<VoidResult> WorkflowApiDataSource::setDescriptionWorkflow(QString bundleName, QString description,
                                                                      QString pictureName, QString title) {
    auto service = m_service;
    return sendOnly([service, bundleName, description, pictureName, title] {
        return service->setDescriptionWorkflow(bundleName, description, pictureName, title);
    });
}

QCoro::Task<VoidResult> WorkflowApiDataSource::deleteWorkflow(QString bundleName) {
    auto service = m_service;
    return sendOnly([service, bundleName] { return service->deleteWorkflow(bundleName); });
}
