#pragma once

#include <httplib.h>
#include <string>

namespace zserver {

// Streams a file from disk as the reply body, without reading it into memory first.
class FileResponse {
public:
    // False when the file cannot be opened; the reply is then left untouched.
    static bool send(httplib::Response& response, const std::string& path, const std::string& contentType);
};

} // namespace zserver
