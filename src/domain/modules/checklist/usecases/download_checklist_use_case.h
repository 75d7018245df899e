#pragma once

#include "domain/modules/checklist/repositories/checklist_repository.h"

#include <memory>

// Fetches a checklist PDF into a new temporary file; yields the file's path.
class DownloadChecklistUseCase {
public:
    explicit DownloadChecklistUseCase(std::shared_ptr<ChecklistRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<Result<QString>> call(Checklist checklist) { return m_repository->downloadChecklist(std::move(checklist)); }

private:
    std::shared_ptr<ChecklistRepository> m_repository;
};
