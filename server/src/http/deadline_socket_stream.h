#pragma once

#include "http/connection_timeouts.h"

#include <array>
#include <chrono>
#include <functional>
#include <httplib.h>
#include <optional>
#include <string>

namespace zserver {

// One accepted connection as httplib reads and writes it, for all the requests it carries.
// Unlike httplib's own stream, whose every read may wait the full read time-out (so a client
// sending a header byte by byte holds a worker for ever), the header of each request must be
// complete within the header time-out counted from its first byte. Bytes read ahead stay
// buffered for the next request of the connection. Every wait also ends soon after `stopping`
// turns true.
class DeadlineSocketStream final : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    DeadlineSocketStream(socket_t socket, const ConnectionTimeouts& timeouts, std::function<bool()> stopping);

    // Waits up to the keep-alive time for the next request; false when none came.
    bool waitForRequest();
    // Starts the header deadline of a request; headerDone() ends it once the header is parsed.
    void beginRequest();
    void headerDone() { m_headerDeadline.reset(); }
    // A read ran out of time: what is left of the request is unknown, so the connection
    // cannot carry another one.
    bool timedOut() const { return m_timedOut; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return m_socket; }

private:
    Clock::time_point readDeadline() const;
    // Polls for `events` until `deadline`, in short slices so that a stop is noticed.
    bool waitFor(short events, Clock::time_point deadline) const;

    socket_t m_socket;
    ConnectionTimeouts m_timeouts;
    std::function<bool()> m_stopping;
    std::optional<Clock::time_point> m_headerDeadline;
    bool m_timedOut = false;
    std::array<char, 4096> m_buffer{};
    std::size_t m_offset = 0;
    std::size_t m_size = 0;
};

} // namespace zserver
