#pragma once

#include "files/file_row.h"
#include "http/upload_part.h"

#include <string>
#include <vector>

namespace zserver {

class PictureStorage;

// The parts of a multipart upload as the upload routes read them.
class UploadParts {
public:
    // The one text part called `name` (empty when absent and not required); 400 when it is
    // missing, repeated or a file.
    static std::string text(const std::vector<UploadPart>& parts, const char* name, bool required);
    // Every part called `name`, in the order sent.
    static std::vector<const UploadPart*> named(const std::vector<UploadPart>& parts, const char* name);
    // Stores the part's content as a picture (read from disk where it was spooled).
    static FileRow storePicture(const PictureStorage& storage, const UploadPart& part);
};

} // namespace zserver
