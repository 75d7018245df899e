#pragma once

#include "http/body_rule.h"
#include "http/connection_settings.h"
#include "http/http_request.h"
#include "http/multipart_reader.h"
#include "http/response_writer.h"

#include <utility> // before Asio: Boost 1.74 uses std::exchange without it under C++20

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/buffer_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zserver {

class ApiError;
class ConnectionHost;
class ConnectionRegistry;

// One client connection, for all the requests it carries, driven by the network threads: it
// waits for a request (the keep-alive time), reads its header (the header time, counted from the
// first byte, however the bytes trickle in), decides from the header alone how much body the
// route may take and refuses more at once, reads the body as the route says (JSON in memory,
// uploads to disk), hands the request to the server, and writes the answer. Waiting costs a
// connection no thread, only its buffers.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    using Socket = boost::asio::ip::tcp::socket;

    HttpConnection(Socket socket, std::string remoteAddress, ConnectionHost& host, ConnectionRegistry& registry,
                   const ConnectionSettings& settings);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // `id` is the connection's place in the registry.
    void start(std::uint64_t id);
    // The registry gave this connection's place to another: closes it now when it is idle,
    // otherwise once the request under way is answered. Call on the connection's executor.
    void evicted();
    Socket::executor_type executor() { return m_socket.get_executor(); }

private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::buffer_body>;

    void waitForRequest();
    void readHeader();
    void onHeader(boost::system::error_code error);
    void startBody();
    void readBody();
    void onBody(boost::system::error_code error);
    void take(const char* data, std::size_t size);
    void bodyDone();
    // Answers at once with an error; `bodyLeft` when the client may still be sending.
    void refuse(const ApiError& error, bool bodyLeft);
    void respond(HttpResponse response, bool keepAlive, bool linger);
    void linger();
    void drop();
    void close();
    void arm(std::chrono::milliseconds timeout);
    void disarm();

    Socket m_socket;
    std::string m_remoteAddress;
    ConnectionHost& m_host;
    ConnectionRegistry& m_registry;
    const ConnectionSettings& m_settings;
    boost::asio::steady_timer m_timer;
    ResponseWriter m_writer;
    boost::beast::flat_buffer m_buffer;
    std::optional<Parser> m_parser;
    std::shared_ptr<HttpRequest> m_request;
    BodyRule m_rule = BodyRule::Json;
    std::optional<MultipartReader> m_multipart;
    std::vector<char> m_chunk;
    std::uint64_t m_id = 0;
    std::uint64_t m_timerRound = 0;
    bool m_timedOut = false;
    bool m_idle = false;
    bool m_evicted = false;
    bool m_serving = false; // a complete request is with the server
    bool m_closed = false;
};

} // namespace zserver
