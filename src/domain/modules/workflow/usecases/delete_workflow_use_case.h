#pragma once

#include "domain/modules/workflow/repositories/workflow_repository.h"

#include <memory>

// Deletes a workflow by its full server name.
class DeleteWorkflowUseCase {
public:
    explicit DeleteWorkflowUseCase(std::shared_ptr<WorkflowRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(QString bundleName) { return m_repository->deleteWorkflow(std::move(bundleName)); }

private:
    std::shared_ptr<WorkflowRepository> m_repository;
};
