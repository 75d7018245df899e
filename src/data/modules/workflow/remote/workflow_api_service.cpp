#include "data/modules/workflow/remote/workflow_api_service.h"

#include "data/constants/api_constants.h"

Json WorkflowApiService::workflowsQuery(const std::optional<QString>& search, WorkflowType type) {
    const std::string kind = toStd(workflowTypeName(type));
    Json query = Json::object();
    query["type"] = kind;
    if (search && !search->isEmpty())
        query["search"] = toStd(*search);
    query["filter"] = toStd(jsonText(Json{{"type", kind}}));
    query["sortBy"] = "updated_at";
    query["order"] = "DESC";
    return query;
}

QCoro::Task<JsonResponse> WorkflowApiService::getAllWorkflows(InfinitePaginationParams paging,
                                                              std::optional<QString> search, WorkflowType type) {
    const ApiService::Args args{.params = workflowsQuery(search, type), .infinitePaginationParams = paging};
    return m_api->getApiResponse(ApiMethods::GET, apiConstants().workflow.getAllWorkflowsEndpoint, args);
}

QCoro::Task<JsonResponse> WorkflowApiService::getWorkflow(QString bundleName) {
    return m_api->getApiResponse(ApiMethods::GET, apiConstants().workflow.getWorkflowEndpoint(bundleName));
}

QCoro::Task<JsonResponse> WorkflowApiService::sortWorkflowPictures(QString bundleName, QStringList pictureNames) {
    Json names = Json::array();
    for (const QString& name : pictureNames)
        names.push_back(toStd(name));
    const ApiService::Args args{.params = Json{{"sort", std::move(names)}}};
    return m_api->getApiResponse(ApiMethods::PATCH, apiConstants().workflow.sortWorkflowEndpoint(bundleName), args);
}

QCoro::Task<JsonResponse> WorkflowApiService::renameWorkflow(QString newName, QString bundleName) {
    const ApiService::Args args{.params = Json{{"name", toStd(newName)}}};
    return m_api->getApiResponse(ApiMethods::PATCH, apiConstants().workflow.renameWorkflowEndpoint(bundleName),
                                 args);
}

QCoro::Task<JsonResponse> WorkflowApiService::setDescriptionWorkflow(QString bundleName, QString description,
                                                                     QString pictureName, QString title) {
    const ApiService::Args args{.params = Json{{"description", toStd(description)}, {"title", toStd(title)}}};
    return m_api->getApiResponse(ApiMethods::POST,
                                 apiConstants().workflow.setDescriptionWorkflowEndpoint(bundleName, pictureName),
                                 args);
}

QCoro::Task<JsonResponse> WorkflowApiService::deleteWorkflow(QString bundleName) {
    return m_api->getApiResponse(ApiMethods::DELETE, apiConstants().workflow.deleteWorkflowEndpoint(bundleName));
}
