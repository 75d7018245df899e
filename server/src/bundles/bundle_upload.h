#pragma once

#include "bundles/bundle_row.h"

#include <string>
#include <vector>

namespace zserver {

class Database;
class FileStore;
class PictureStorage;
class RequestContext;
class RunningUploads;

// POST /v1/bundle: multipart "id" (the folder name) and any number of "file" parts, plus an
// optional "broke" part ("true") that marks the uploaded pictures as showing a broken product.
// An unknown name creates the folder (a workflow when the name has the workflow prefix).
// In a bundle a picture never replaces another: a repeated name gets " (2)", " (3)", …; in a
// workflow an upload under an existing step's name replaces that step's picture and keeps its
// place, title and description. Files that are not pictures are left out and named in the
// outcome, and so are pictures over the size or pixel limit; a batch none of whose files could
// be stored is refused with the reason of its first file.
class BundleUpload {
public:
    // A file that was not stored, and why (an error code: unsupported_file_type,
    // payload_too_large, image_too_large).
    struct Refusal {
        std::string name;
        std::string reason;
        std::string message;
    };
    struct Outcome {
        BundleRow folder;
        bool created = false;
        int stored = 0;
        std::vector<Refusal> refused; // in the order sent
    };

    BundleUpload(Database& database, const PictureStorage& pictures, const FileStore& files, RunningUploads& running,
                 int maxFiles)
        : m_database(database), m_pictures(pictures), m_files(files), m_running(running), m_maxFiles(maxFiles) {}

    Outcome apply(const RequestContext& context) const;

private:
    Database& m_database;
    const PictureStorage& m_pictures;
    const FileStore& m_files;
    RunningUploads& m_running;
    int m_maxFiles;
};

} // namespace zserver
