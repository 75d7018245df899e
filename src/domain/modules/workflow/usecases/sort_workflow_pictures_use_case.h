#pragma once

#include "domain/modules/workflow/repositories/workflow_repository.h"
#include "domain/modules/workflow/usecases/sort_workflow_pictures_params.h"

#include <memory>

// Puts the steps of a workflow in a new order.
class SortWorkflowPicturesUseCase {
public:
    explicit SortWorkflowPicturesUseCase(std::shared_ptr<WorkflowRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(SortWorkflowPicturesParams params) {
        return m_repository->sortWorkflowPictures(std::move(params.bundleName), std::move(params.sort));
    }

private:
    std::shared_ptr<WorkflowRepository> m_repository;
};
