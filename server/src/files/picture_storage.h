#pragma once

#include "files/file_row.h"

#include <QIODevice>
#include <cstdint>
#include <string>

namespace zserver {

class FileStore;
class ImageIntake;

// Accepts uploaded picture content and puts it on disk under a new generated id. The caller
// records the returned row in its own transaction and calls discard() when that fails, so no
// file outlives a write that did not happen.
class PictureStorage {
public:
    PictureStorage(const FileStore& store, const ImageIntake& intake) : m_store(store), m_intake(intake) {}

    // Throws an ApiError (413/415) for content that is not an acceptable picture. `size` bytes
    // were sent; `truncated` when `content` holds only their beginning.
    FileRow store(QIODevice& content, std::uint64_t size, bool truncated) const;
    FileRow store(const std::string& content) const;
    void discard(const FileRow& file) const;

private:
    const FileStore& m_store;
    const ImageIntake& m_intake;
};

} // namespace zserver
