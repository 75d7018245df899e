#pragma once

#include "domain/modules/workflow/repositories/workflow_repository.h"
#include "domain/modules/workflow/usecases/set_description_workflows_params.h"

#include <memory>

// Stores the title and description of one step.
class SetDescriptionWorkflowUseCase {
public:
    explicit SetDescriptionWorkflowUseCase(std::shared_ptr<WorkflowRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(SetDescriptionWorkflowsParams params) {
        return m_repository->setDescriptionWorkflows(std::move(params.bundleName), std::move(params.description),
                                                     std::move(params.pictureName), std::move(params.title));
    }

private:
    std::shared_ptr<WorkflowRepository> m_repository;
};
