#pragma once

#include "domain/modules/workflow/repositories/workflow_repository.h"
#include "domain/modules/workflow/usecases/rename_workflow_params.h"

#include <memory>

// Gives a workflow a new full server name.
class RenameWorkflowUseCase {
public:
    explicit RenameWorkflowUseCase(std::shared_ptr<WorkflowRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(RenameWorkflowParams params) {
        return m_repository->renameWorkflow(std::move(params.newName), std::move(params.bundleName));
    }

private:
    std::shared_ptr<WorkflowRepository> m_repository;
};
