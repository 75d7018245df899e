#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zserver {

// The details of a checklist request (POST /v1/report/checklist).
struct Checklist {
    std::optional<std::string> jobNumber;    // "auftrag"
    std::string address;                     // "address"
    std::string articleNumber;               // "article_nr"
    std::string articleName;                 // "article_name"
    std::optional<std::int64_t> count;       // "count"
    std::optional<bool> used;                // "used"
    std::optional<std::string> serialNumber; // "serial_number"
};

} // namespace zserver
