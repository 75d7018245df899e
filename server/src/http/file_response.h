#pragma once

#include "http/http_response.h"

#include <cstdint>
#include <string>

namespace zserver {

// Streams a file from disk as the reply body, without reading it into memory first.
class FileResponse {
public:
    // False when the file cannot be opened; the reply is then left untouched.
    static bool send(HttpResponse& response, const std::string& path, const std::string& contentType);
    // Sends the first `size` bytes of an open file and closes it once the reply is gone.
    static void send(HttpResponse& response, int descriptor, std::uint64_t size, const std::string& contentType);
};

} // namespace zserver
