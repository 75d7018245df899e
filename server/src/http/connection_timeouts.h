#pragma once

#include <chrono>

namespace zserver {

// How long a connection may keep a worker waiting at each stage of a request.
struct ConnectionTimeouts {
    // From a request's first byte to the end of its header, however the bytes trickle in.
    std::chrono::milliseconds header{5000};
    // For the first byte of the next request on an open connection, the first one included.
    std::chrono::milliseconds keepAlive{5000};
    // For each read of a body and each write of a reply.
    std::chrono::milliseconds read{30000};
    std::chrono::milliseconds write{60000};
};

} // namespace zserver
