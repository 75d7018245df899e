#pragma once

#include <cstdint>
#include <string>

namespace zserver {

// A stored picture file: its generated id and what was learnt when it was accepted.
struct FileRow {
    std::string id;
    std::string format; // "jpeg" or "png"
    std::int64_t bytes = 0;
    int width = 0;
    int height = 0;
    std::string createdAt;
    bool foreignColours = false; // an embedded colour profile other than sRGB
};

} // namespace zserver
