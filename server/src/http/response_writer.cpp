#include "http/response_writer.h"

#include <boost/asio/write.hpp>
#include <boost/beast/http/status.hpp>
#include <cerrno>
#include <unistd.h>

namespace zserver {

namespace {

constexpr std::size_t PieceBytes = 64 * 1024;

// A header value never carries a line break into the reply.
std::string oneLine(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    return value;
}

} // namespace

ResponseWriter::ResponseWriter(Socket& socket, std::chrono::milliseconds writeTimeout)
    : m_socket(socket), m_timer(socket.get_executor()), m_timeout(writeTimeout) {}

std::string ResponseWriter::headerOf(const HttpResponse& response, bool keepAlive,
                                     std::chrono::seconds keepAliveFor) {
    const auto reason = boost::beast::http::obsolete_reason(boost::beast::http::int_to_status(unsigned(response.status)));
    std::string header = "HTTP/1.1 " + std::to_string(response.status) + " " + std::string(reason.data(), reason.size()) + "\r\n";
    if (!response.contentType().empty())
        header += "Content-Type: " + oneLine(response.contentType()) + "\r\n";
    header += "Content-Length: " + std::to_string(response.bodySize()) + "\r\n";
    if (keepAlive)
        header += "Connection: keep-alive\r\nKeep-Alive: timeout=" + std::to_string(keepAliveFor.count()) + "\r\n";
    else
        header += "Connection: close\r\n";
    for (const auto& [name, value] : response.headers())
        header += oneLine(name) + ": " + oneLine(value) + "\r\n";
    header += "\r\n";
    return header;
}

void ResponseWriter::write(HttpResponse response, bool keepAlive, bool head, std::chrono::seconds keepAliveFor,
                           std::weak_ptr<void> owner, Done done) {
    m_owner = std::move(owner);
    m_header = headerOf(response, keepAlive, keepAliveFor);
    m_response = std::move(response);
    m_done = std::move(done);
    m_sent = 0;
    m_headerSent = false;
    m_head = head;
    next();
}

void ResponseWriter::writeRaw(std::string bytes, std::weak_ptr<void> owner, Done done) {
    m_owner = std::move(owner);
    m_response = HttpResponse();
    m_header = std::move(bytes);
    m_done = std::move(done);
    m_sent = 0;
    m_headerSent = false;
    m_head = true;
    next();
}

void ResponseWriter::cancel() {
    m_timer.cancel();
}

void ResponseWriter::next() {
    if (!m_headerSent) {
        m_headerSent = true;
        // A small body goes out with the header in one piece.
        if (!m_head && !m_response.file() && m_response.body().size() <= PieceBytes) {
            m_header += m_response.body();
            m_sent = m_response.body().size();
        }
        send(m_header.data(), m_header.size());
        return;
    }
    const std::uint64_t total = m_head ? 0 : m_response.bodySize();
    if (m_sent >= total) {
        Done done = std::move(m_done);
        done(true);
        return;
    }
    const std::size_t size = std::size_t(std::min<std::uint64_t>(PieceBytes, total - m_sent));
    if (!m_response.file()) {
        const char* data = m_response.body().data() + m_sent;
        m_sent += size;
        send(data, size);
        return;
    }
    m_piece.resize(size);
    ssize_t got = 0;
    do
        got = ::pread(m_response.file()->descriptor(), m_piece.data(), size, off_t(m_sent));
    while (got < 0 && errno == EINTR);
    if (got <= 0) {
        Done done = std::move(m_done);
        done(false);
        return;
    }
    m_sent += std::uint64_t(got);
    send(m_piece.data(), std::size_t(got));
}

void ResponseWriter::send(const char* data, std::size_t size) {
    m_timedOut = false;
    m_timer.expires_after(m_timeout);
    m_timer.async_wait([this](boost::system::error_code error) {
        if (error)
            return;
        m_timedOut = true;
        boost::system::error_code ignored;
        m_socket.cancel(ignored);
    });
    boost::asio::async_write(m_socket, boost::asio::buffer(data, size),
                             [this, owner = m_owner.lock()](boost::system::error_code error, std::size_t) {
                                 m_timer.cancel();
                                 if (error || m_timedOut) {
                                     Done done = std::move(m_done);
                                     done(false);
                                     return;
                                 }
                                 next();
                             });
}

} // namespace zserver
