#pragma once

#include "data/modules/checklist/remote/checklist_api_data_source.h"
#include "domain/modules/checklist/repositories/checklist_repository.h"

#include <memory>

// Hands the record's request fields to the API data source.
class ChecklistRepositoryImpl final : public ChecklistRepository {
public:
    explicit ChecklistRepositoryImpl(std::shared_ptr<ChecklistApiDataSource> api) : m_api(std::move(api)) {}

    QCoro::Task<Result<QString>> downloadChecklist(Checklist checklist) override {
        return m_api->downloadChecklist(std::move(checklist.jobNumber), checklist.count,
                                        std::move(checklist.serialNumber), checklist.used);
    }

private:
    std::shared_ptr<ChecklistApiDataSource> m_api;
};
