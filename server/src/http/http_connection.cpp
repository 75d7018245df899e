#include "http/http_connection.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "http/connection_host.h"
#include "http/connection_registry.h"
#include "http/reply.h"

#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <strings.h>

namespace zserver {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;

namespace {

constexpr std::size_t ChunkBytes = 64 * 1024;

std::string textOf(boost::beast::string_view view) {
    return std::string(view.data(), view.size());
}

ApiError unreadable(const std::string& message) {
    return ApiError::badRequest(ErrorCode::BadRequest, message);
}

ApiError tooLarge() {
    return ApiError(413, ErrorCode::PayloadTooLarge, "The request is too large.");
}

} // namespace

HttpConnection::HttpConnection(Socket socket, std::string remoteAddress, ConnectionHost& host,
                               ConnectionRegistry& registry, const ConnectionSettings& settings)
    : m_socket(std::move(socket)), m_remoteAddress(std::move(remoteAddress)), m_host(host), m_registry(registry),
      m_settings(settings), m_timer(m_socket.get_executor()), m_writer(m_socket, settings.timeouts.write) {}

HttpConnection::~HttpConnection() {
    m_registry.release(m_id);
}

void HttpConnection::start(std::uint64_t id) {
    m_id = id;
    waitForRequest();
}

void HttpConnection::evicted() {
    m_evicted = true;
    // Its place is gone already: only a request being answered is finished first (a request
    // that began to arrive since it was chosen is cut off; the client sends it again).
    if (!m_serving)
        close();
}

void HttpConnection::arm(std::chrono::milliseconds timeout) {
    const std::uint64_t round = ++m_timerRound;
    m_timedOut = false;
    m_timer.expires_after(timeout);
    m_timer.async_wait([self = shared_from_this(), round](error_code error) {
        if (error || round != self->m_timerRound)
            return;
        self->m_timedOut = true;
        error_code ignored;
        self->m_socket.cancel(ignored);
    });
}

void HttpConnection::disarm() {
    ++m_timerRound;
    m_timer.cancel();
}

void HttpConnection::waitForRequest() {
    if (m_closed)
        return;
    m_parser.emplace();
    m_parser->header_limit(std::uint32_t(m_settings.maxHeaderBytes));
    // The parser measures a declared length against this as soon as it has the header; the
    // route's own limit is applied right after (startBody), before any of the body is read.
    m_parser->body_limit(std::max(m_settings.maxRequestBytes, m_settings.maxJsonBytes));
    m_request.reset();
    m_multipart.reset();
    if (m_buffer.size() == 0)
        m_buffer.shrink_to_fit(); // an idle connection holds next to nothing
    if (m_buffer.size() > 0) {
        readHeader(); // the next request came with the last one
        return;
    }
    if (m_evicted) {
        close();
        return;
    }
    m_idle = true;
    m_registry.setIdle(m_id, true);
    arm(m_settings.timeouts.keepAlive);
    m_socket.async_read_some(m_buffer.prepare(4096), [self = shared_from_this()](error_code error, std::size_t got) {
        self->disarm();
        self->m_idle = false;
        if (error || got == 0)
            return self->close();
        self->m_buffer.commit(got);
        self->m_registry.setIdle(self->m_id, false);
        self->readHeader();
    });
}

void HttpConnection::readHeader() {
    arm(m_settings.timeouts.header);
    http::async_read_header(m_socket, m_buffer, *m_parser,
                            [self = shared_from_this()](error_code error, std::size_t) { self->onHeader(error); });
}

void HttpConnection::onHeader(error_code error) {
    const bool timedOut = m_timedOut;
    disarm();
    if (timedOut)
        return refuse(unreadable("The request header did not arrive in time."), true);
    if (error == http::error::header_limit)
        return refuse(unreadable("The request header is too large."), true);
    if (error == http::error::body_limit)
        return refuse(tooLarge(), true);
    if (error == http::error::end_of_stream || error == asio::error::eof || error == asio::error::connection_reset ||
        error == asio::error::operation_aborted)
        return close();
    if (error)
        return refuse(unreadable("The request could not be read."), true);

    const auto& header = m_parser->get();
    if (header.version() != 10 && header.version() != 11)
        return refuse(unreadable("Only HTTP/1.0 and HTTP/1.1 are spoken here."), true);
    m_request = std::make_shared<HttpRequest>();
    m_request->method = textOf(header.method_string());
    m_request->target = textOf(header.target());
    m_request->remoteAddress = m_remoteAddress;
    for (const auto& field : header)
        m_request->headers.emplace(textOf(field.name_string()), textOf(field.value()));
    startBody();
}

void HttpConnection::startBody() {
    m_rule = m_host.bodyRuleFor(m_request->method, m_request->target);
    std::optional<std::string> boundary;
    if (m_rule == BodyRule::Upload)
        boundary = MultipartReader::boundaryOf(m_request->header("Content-Type"));
    // Only a multipart upload may be large; anything else sent to an upload route is refused by
    // the route once read, so it is read within the JSON limit.
    const std::uint64_t limit = boundary ? m_settings.maxRequestBytes : m_settings.maxJsonBytes;
    const auto announced = m_parser->content_length();
    if (announced && *announced > limit)
        return refuse(tooLarge(), true);
    if (m_rule == BodyRule::Upload && !m_host.mayUpload(*m_request))
        return refuse(ApiError(401, ErrorCode::Unauthorized, "Sign-in required."), true);
    m_parser->body_limit(limit);
    if (boundary) {
        const std::string directory = m_settings.spoolDirectory;
        m_multipart.emplace(*boundary, m_settings.multipart,
                            [directory] { return std::make_shared<SpoolFile>(directory); });
        m_request->multipart = true;
    }
    if (m_parser->is_done())
        return bodyDone();
    if (::strcasecmp(m_request->header("Expect").c_str(), "100-continue") == 0) {
        m_writer.writeRaw("HTTP/1.1 100 Continue\r\n\r\n", weak_from_this(), [this](bool sent) {
            if (!sent)
                return close();
            readBody();
        });
        return;
    }
    readBody();
}

void HttpConnection::readBody() {
    m_chunk.resize(ChunkBytes);
    auto& body = m_parser->get().body();
    body.data = m_chunk.data();
    body.size = m_chunk.size();
    arm(m_settings.timeouts.read);
    http::async_read_some(m_socket, m_buffer, *m_parser,
                          [self = shared_from_this()](error_code error, std::size_t) { self->onBody(error); });
}

void HttpConnection::onBody(error_code error) {
    const bool timedOut = m_timedOut;
    disarm();
    const std::size_t got = m_chunk.size() - m_parser->get().body().size;
    if (error == http::error::need_buffer)
        error = {};
    try {
        if (got > 0)
            take(m_chunk.data(), got);
    } catch (const ApiError& refusal) {
        return refuse(refusal, !m_parser->is_done());
    } catch (const std::exception&) {
        return refuse(ApiError(500, ErrorCode::InternalError, "The upload could not be stored."), !m_parser->is_done());
    }
    if (timedOut || error == http::error::end_of_stream || error == http::error::partial_message ||
        error == asio::error::eof || error == asio::error::connection_reset || error == asio::error::operation_aborted)
        return close();
    if (error == http::error::body_limit)
        return refuse(tooLarge(), true);
    if (error)
        return refuse(unreadable("The request body could not be read."), true);
    if (m_parser->is_done())
        return bodyDone();
    readBody();
}

void HttpConnection::take(const char* data, std::size_t size) {
    if (m_multipart) {
        m_multipart->feed(data, size);
        return;
    }
    if (m_request->body.size() + size > m_settings.maxJsonBytes)
        throw tooLarge();
    m_request->body.append(data, size);
}

void HttpConnection::bodyDone() {
    m_chunk = {};
    if (m_multipart) {
        try {
            m_request->parts = m_multipart->finish();
        } catch (const ApiError& refusal) {
            HttpResponse response;
            Reply::error(response, refusal);
            return respond(std::move(response), m_parser->keep_alive(), false);
        }
        m_multipart.reset();
    }
    const bool keepAlive = m_parser->keep_alive();
    m_serving = true;
    m_host.serve(m_request, [self = shared_from_this(), keepAlive](HttpResponse response) {
        asio::post(self->m_socket.get_executor(), [self, keepAlive, response = std::move(response)]() mutable {
            self->respond(std::move(response), keepAlive, false);
        });
    });
}

void HttpConnection::refuse(const ApiError& error, bool bodyLeft) {
    HttpResponse response;
    Reply::error(response, error);
    respond(std::move(response), false, bodyLeft);
}

void HttpConnection::respond(HttpResponse response, bool keepAlive, bool linger) {
    m_serving = false;
    if (m_closed)
        return;
    keepAlive = keepAlive && !m_evicted && !linger;
    const bool head = m_request && m_request->method == "HEAD";
    const auto keepAliveFor = std::chrono::duration_cast<std::chrono::seconds>(m_settings.timeouts.keepAlive);
    // The writer's pending operations keep the connection alive, not the callback it holds:
    // a server stopped mid-reply then frees the connection with those operations.
    m_writer.write(std::move(response), keepAlive, head, keepAliveFor, weak_from_this(),
                   [this, keepAlive, linger](bool sent) {
                       if (!sent)
                           return close();
                       if (linger)
                           return this->linger();
                       if (!keepAlive)
                           return close();
                       waitForRequest();
                   });
}

void HttpConnection::linger() {
    // The refusal is out; what the client still sends is read and dropped for a while, so its
    // side does not see a reset (which may discard the refusal unread) while it is sending.
    error_code ignored;
    m_socket.shutdown(Socket::shutdown_send, ignored);
    m_chunk.resize(ChunkBytes);
    arm(m_settings.timeouts.linger);
    drop();
}

void HttpConnection::drop() {
    m_socket.async_read_some(asio::buffer(m_chunk), [self = shared_from_this()](error_code error, std::size_t) {
        if (error || self->m_timedOut)
            return self->close();
        self->drop();
    });
}

void HttpConnection::close() {
    if (m_closed)
        return;
    m_closed = true;
    disarm();
    m_writer.cancel();
    error_code ignored;
    m_socket.shutdown(Socket::shutdown_both, ignored);
    m_socket.close(ignored);
    m_registry.release(m_id);
}

} // namespace zserver
