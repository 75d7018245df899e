#pragma once

#include "http/spool_file.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zserver {

// One part of a multipart upload as it arrived. A part with a file name went to disk as it came
// in (`content` names where in the request's spool file); a text part is held in `text`.
struct UploadPart {
    std::string name;
    std::string filename;
    std::string contentType;
    bool isFile = false;
    std::string text;
    SpoolFile::Range content;
};

} // namespace zserver
