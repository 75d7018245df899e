#pragma once

#include "data/core/network/api_service.h"
#include "models/common/infinite_pagination_params.h"
#include "models/modules/workflow/workflow_type.h"

#include <QStringList>
#include <memory>
#include <optional>

// The workflow requests, on the authorised main client. Workflows and their pictures are
// addressed by the server's own names, each a single percent-encoded path segment.
class WorkflowApiService {
public:
    explicit WorkflowApiService(std::shared_ptr<ApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<JsonResponse> getAllWorkflows(InfinitePaginationParams paging, std::optional<QString> search,
                                              WorkflowType type);
    QCoro::Task<JsonResponse> getWorkflow(QString bundleName);
    QCoro::Task<JsonResponse> sortWorkflowPictures(QString bundleName, QStringList pictureNames);
    QCoro::Task<JsonResponse> renameWorkflow(QString newName, QString bundleName);
    QCoro::Task<JsonResponse> setDescriptionWorkflow(QString bundleName, QString description, QString pictureName,
                                                     QString title);
    QCoro::Task<JsonResponse> deleteWorkflow(QString bundleName);

    // The list's query in the order the server documents: "type", "search" (when not empty),
    // "filter", "sortBy", "order"; the engine appends "limit" and "page".
    static Json workflowsQuery(const std::optional<QString>& search, WorkflowType type);

private:
    std::shared_ptr<ApiService> m_api;
};
