#pragma once

#include "files/file_row.h"

#include <QByteArray>
#include <QIODevice>
#include <string>
#include <string_view>

namespace zserver {

// Picture files on disk: DIR/files/<id>.<ext> for what was uploaded and DIR/cache/<id>-<quality>.<ext>
// for scaled copies; DIR/tmp holds the work files of replies made on disk (emptied at start). Names are made
// here from generated ids only; a name that came with a request never becomes part of a path.
class FileStore {
public:
    explicit FileStore(const std::string& dataDir);

    // An id as made by SecureRandom::hexId; anything else is refused before a path is built.
    static bool isValidId(const std::string& id);
    static std::string extensionOf(const std::string& format);

    std::string originalPath(const FileRow& file) const;
    std::string variantPath(const FileRow& file, std::string_view quality) const;
    std::string cacheDirectory() const { return m_cacheDir; }
    std::string filesDirectory() const { return m_filesDir; }
    std::string temporaryDirectory() const { return m_tmpDir; }

    // Writes the file completely or not at all.
    void write(const FileRow& file, const QByteArray& bytes) const;
    // The same, copying what `source` holds from its start, a piece at a time.
    void write(const FileRow& file, QIODevice& source) const;
    // Removes the original and every scaled copy.
    void remove(const FileRow& file) const;

private:
    std::string m_filesDir;
    std::string m_cacheDir;
    std::string m_tmpDir;
};

} // namespace zserver
