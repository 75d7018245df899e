#pragma once

#include "http/connection_limiter.h"
#include "http/connection_timeouts.h"

#include <httplib.h>
#include <string>

namespace zserver {

// httplib's server with its handling of a connection replaced, so that slow or idle clients
// cannot starve it: a remote address holds at most `maxPerAddress` connections (more are closed
// as soon as a worker takes them up, without reading a byte), the header of every request must
// arrive within the header time-out, and an open connection waits for its next request only
// for the keep-alive time. Requests are parsed and answered by httplib as before.
class GuardedServer : public httplib::Server {
public:
    GuardedServer(const ConnectionTimeouts& timeouts, int maxPerAddress);

    // httplib listens with a backlog of 5; a burst of connections beyond that would wait for
    // the clients' SYN retries (a second and more). Call after binding.
    void widenBacklog();

private:
    bool process_and_close_socket(socket_t socket) override;
    bool serve(socket_t socket);
    bool stopping() const { return svr_sock_ == INVALID_SOCKET; }

    ConnectionTimeouts m_timeouts;
    ConnectionLimiter m_limiter;
};

} // namespace zserver
