#pragma once

#include <chrono>

namespace zserver {

// How long a connection may take at each stage of a request.
struct ConnectionTimeouts {
    // From a request's first byte to the end of its header, however the bytes trickle in.
    std::chrono::milliseconds header{5000};
    // For the first byte of the next request on an open connection, the first one included.
    std::chrono::milliseconds keepAlive{5000};
    // For each piece of a body to arrive and each piece of a reply to leave.
    std::chrono::milliseconds read{30000};
    std::chrono::milliseconds write{60000};
    // After an early refusal (a body too large, say): how long the rest of what the client is
    // still sending is read and dropped, so that it can read the refusal before the close.
    std::chrono::milliseconds linger{2000};
};

} // namespace zserver
