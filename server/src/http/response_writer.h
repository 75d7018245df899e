#pragma once

#include "http/http_response.h"

#include <utility> // before Asio: Boost 1.74 uses std::exchange without it under C++20

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zserver {

// Sends one reply on a connection: the status line and header, then the body in pieces (from
// memory or read from its file as the connection takes them), each piece within the write
// time-out, so a slow reader is cut off only when it stops reading, not for being slow.
class ResponseWriter {
public:
    using Socket = boost::asio::ip::tcp::socket;
    using Done = std::function<void(bool sent)>;

    ResponseWriter(Socket& socket, std::chrono::milliseconds writeTimeout);

    // `head`: the header only (a HEAD request). `done` runs on the socket's executor. While the
    // reply is under way its operations hold `owner` (the connection), so `done` need not.
    void write(HttpResponse response, bool keepAlive, bool head, std::chrono::seconds keepAliveFor,
               std::weak_ptr<void> owner, Done done);
    // Bytes as they are, for the interim "100 Continue".
    void writeRaw(std::string bytes, std::weak_ptr<void> owner, Done done);
    void cancel();

private:
    static std::string headerOf(const HttpResponse& response, bool keepAlive, std::chrono::seconds keepAliveFor);
    void next();
    void send(const char* data, std::size_t size);

    Socket& m_socket;
    boost::asio::steady_timer m_timer;
    std::chrono::milliseconds m_timeout;
    HttpResponse m_response;
    std::string m_header;
    std::vector<char> m_piece;
    std::uint64_t m_sent = 0;
    bool m_headerSent = false;
    bool m_head = false;
    bool m_timedOut = false;
    std::weak_ptr<void> m_owner;
    Done m_done;
};

} // namespace zserver
