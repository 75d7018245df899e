#pragma once

#include "domain/modules/workflow/repositories/workflow_repository.h"

#include <memory>

// The steps of one workflow, in the server's order.
class GetWorkflowUseCase {
public:
    explicit GetWorkflowUseCase(std::shared_ptr<WorkflowRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<Result<QList<WorkflowPictureEntity>>> call(QString bundleName) {
        return m_repository->getWorkflow(std::move(bundleName));
    }

private:
    std::shared_ptr<WorkflowRepository> m_repository;
};
