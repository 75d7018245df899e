#pragma once

#include "domain/modules/workflow/repositories/workflow_repository.h"
#include "domain/modules/workflow/usecases/get_all_workflows_params.h"

#include <memory>

// One page of the workflow list; the paged loader's use case for workflows.
class GetAllWorkflowsUseCase {
public:
    explicit GetAllWorkflowsUseCase(std::shared_ptr<WorkflowRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<Result<QList<WorkflowEntity>>> call(GetAllWorkflowsParams params,
                                                    InfinitePaginationParams infinitePaginationParams) {
        return m_repository->getAllWorkflows(infinitePaginationParams, std::move(params.search), params.type);
    }

private:
    std::shared_ptr<WorkflowRepository> m_repository;
};
