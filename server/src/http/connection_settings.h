#pragma once

#include "http/connection_timeouts.h"
#include "http/multipart_reader.h"

#include <cstdint>
#include <string>

namespace zserver {

// The limits every connection reads requests within.
struct ConnectionSettings {
    ConnectionTimeouts timeouts;
    std::uint64_t maxJsonBytes = 1024 * 1024;
    std::uint64_t maxRequestBytes = 256u * 1024 * 1024;
    std::size_t maxHeaderBytes = 16 * 1024;
    MultipartReader::Limits multipart;
    // Where uploads are spooled while they arrive (the data folder's tmp/).
    std::string spoolDirectory;
};

} // namespace zserver
