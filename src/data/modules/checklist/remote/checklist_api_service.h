#pragma once

#include "core/json.h"
#include "data/core/network/api_service.h"

#include <memory>
#include <optional>

// The checklist request, on the downloading client: the server draws the PDF while the client
// waits, which the main client's short time-outs would cut off.
class ChecklistApiService {
public:
    // `cap` bounds the PDF's size and time (the registered NetworkTimeouts::checklists).
    explicit ChecklistApiService(std::shared_ptr<ApiService> downloads, ReplyCap cap = {})
        : m_downloads(std::move(downloads)), m_cap(cap) {}

    // POSTs body() and writes the reply into `bodyFile` as it arrives.
    QCoro::Task<BytesResponse> downloadChecklist(std::optional<QString> jobNumber, std::optional<int> count,
                                                 std::optional<QString> serialNumber, std::optional<bool> used,
                                                 QString bodyFile);

    // The request body: "auftrag", "address", "article_nr", "article_name", "count", "used",
    // "serial_number" in this order, every key present, an absent value as null.
    static Json body(const std::optional<QString>& jobNumber, const std::optional<int>& count,
                     const std::optional<QString>& serialNumber, const std::optional<bool>& used);

private:
    std::shared_ptr<ApiService> m_downloads;
    ReplyCap m_cap;
};
