#pragma once

#include "files/file_row.h"

#include <optional>
#include <string>
#include <string_view>

namespace zserver {

class FileStore;

// The scaled copies served for "?quality=ld|md|hd": the picture fitted into a square of 256, 800
// or 1600 pixels, in its own format, made at the first request and kept in the cache folder.
// A picture already small enough is served as uploaded, unless it needs its colours converted
// to sRGB (ColourProfile).
class ImageVariants {
public:
    explicit ImageVariants(const FileStore& store) : m_store(store) {}

    static std::optional<int> boxOf(std::string_view quality);
    // Path of the file to send for that quality; makes the scaled copy when missing.
    std::string pathFor(const FileRow& file, std::string_view quality) const;

private:
    const FileStore& m_store;
};

} // namespace zserver
