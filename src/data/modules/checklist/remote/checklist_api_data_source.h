#pragma once

#include "core/result.h"
#include "data/modules/checklist/remote/checklist_api_service.h"

#include <QTemporaryDir>
#include <memory>

// Fetches checklist PDFs and writes each to a new file (ChecklistFile) in a private folder:
// the one given, or else a temporary folder of this run that only its owner can enter and that
// goes when the program ends. A reply outside 200-299 is an ApiFailure; a reply that is not a PDF,
// a failed send and a failed write are LocalFailures.
class ChecklistApiDataSource {
public:
    explicit ChecklistApiDataSource(std::shared_ptr<ChecklistApiService> service, QString directory = {});

    QCoro::Task<Result<QString>> downloadChecklist(std::optional<QString> jobNumber, std::optional<int> count,
                                                   std::optional<QString> serialNumber, std::optional<bool> used);

    // The folder the files go to; empty when no private folder could be made.
    QString directory();

private:
    std::shared_ptr<ChecklistApiService> m_service;
    QString m_directory;
    std::unique_ptr<QTemporaryDir> m_ownFolder;
};
