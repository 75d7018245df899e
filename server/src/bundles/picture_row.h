#pragma once

#include <optional>
#include <string>

namespace zserver {

// One picture of a bundle, or one step of a workflow.
struct PictureRow {
    std::int64_t id = 0;
    std::string bundleId;
    std::string name;
    std::string fileId;
    std::optional<std::string> username;
    bool broke = false;
    bool solved = false;
    bool trashed = false;
    int position = 0;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::string createdAt;
};

} // namespace zserver
