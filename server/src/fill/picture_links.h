#pragma once

#include "files/file_row.h"

#include <string>
#include <vector>

namespace zserver {

class FileStore;
class ImageVariants;
class PictureStorage;

// The picture files of a filled data folder: a few pictures drawn and stored through the
// server's intake, and every further picture a hard link to one of them under a file id of its
// own, so that a million pictures cost a million directory entries and no picture data.
// Removing a picture removes only its own link.
class PictureLinks {
public:
    static constexpr int Sources = 8;

    PictureLinks(const PictureStorage& storage, const FileStore& store, const ImageVariants& variants,
                 bool cachedVariants);

    // The file of one more picture, made from generated picture `which` (taken modulo Sources).
    FileRow next(unsigned which, const std::string& createdAt);
    // The generated pictures that no picture took are removed again.
    void discardUnused();
    // Links made (copies where the file system refused a link).
    long long linked() const { return m_linked; }

private:
    void link(const std::string& from, const std::string& to);

    const PictureStorage& m_storage;
    const FileStore& m_store;
    const ImageVariants& m_variants;
    bool m_cachedVariants;
    std::vector<FileRow> m_sources;
    std::vector<bool> m_used;
    long long m_linked = 0;
};

} // namespace zserver
