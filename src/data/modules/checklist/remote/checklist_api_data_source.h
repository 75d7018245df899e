#pragma once

#include "core/result.h"
#include "data/modules/checklist/remote/checklist_api_service.h"

#include <memory>

// Fetches checklist PDFs and writes each to a new file (ChecklistFile) in a folder the user
// keeps: the one given, or else the user's downloads folder, made when it is missing. The reply
// streams into a hidden work file there (noted, so a start after a kill removes it) and is renamed
// into place when it is complete. A reply outside 200-299 is an ApiFailure, one over the
// registered cap or its time too ("download_too_large", "download_took_too_long"); a reply that
// is not a PDF, a failed send and a failed write are LocalFailures. A failure leaves no file.
class ChecklistApiDataSource {
public:
    explicit ChecklistApiDataSource(std::shared_ptr<ChecklistApiService> service, QString directory = {});

    QCoro::Task<Result<QString>> downloadChecklist(std::optional<QString> jobNumber, std::optional<int> count,
                                                   std::optional<QString> serialNumber, std::optional<bool> used);

    // The folder the files go to; empty when there is none.
    QString directory() const;

private:
    std::shared_ptr<ChecklistApiService> m_service;
    QString m_directory;
};
