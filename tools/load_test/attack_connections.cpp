#include "attack_connections.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A header that never ends: after the request line, one header line that grows for ever.
const std::string HeaderStart = "GET /v1/user/profile HTTP/1.1\r\nHost: zelmo\r\nX-Padding: ";
// A sign-in (no token needed) that announces a body well within the JSON limit.
const std::string BodyHeader = "POST /v1/auth/login HTTP/1.1\r\nHost: zelmo\r\nContent-Type: application/json\r\n"
                               "Content-Length: 100000\r\n\r\n{\"username\": \"";

} // namespace

AttackConnections::AttackConnections(Options options) : m_options(std::move(options)) {
    m_connections.resize(std::size_t(std::max(0, m_options.count)));
    m_thread = std::thread([this] { run(); });
}

AttackConnections::~AttackConnections() {
    m_stop = true;
    m_thread.join();
    for (Connection& connection : m_connections)
        if (connection.fd >= 0)
            ::close(connection.fd);
}

const char* AttackConnections::nameOf(Kind kind) {
    switch (kind) {
    case Kind::Idle:
        return "idle";
    case Kind::Header:
        return "dribbling headers";
    case Kind::Body:
        return "dribbling bodies";
    }
    return "?";
}

void AttackConnections::open(Connection& connection, std::size_t index) {
    connection = Connection{};
    in_addr first{};
    if (::inet_pton(AF_INET, m_options.firstAddress.c_str(), &first) != 1)
        return;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(ntohl(first.s_addr) + std::uint32_t(index % std::size_t(m_options.addresses)));
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(std::uint16_t(m_options.port));
    if (::inet_pton(AF_INET, m_options.host.c_str(), &remote.sin_addr) != 1)
        return;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        (::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof(remote)) != 0 && errno != EINPROGRESS)) {
        ::close(fd);
        return;
    }
    connection.fd = fd;
    ++m_opened;
    ++m_openNow;
    if (m_options.kind == Kind::Body) {
        // Sent once the connection is up; a non-blocking send before that fails and is retried.
        connection.sent = 0;
    }
}

void AttackConnections::dribble(Connection& connection) {
    if (connection.fd < 0 || m_options.kind == Kind::Idle)
        return;
    if (m_options.kind == Kind::Body && connection.sent < BodyHeader.size()) {
        const ssize_t sent = ::send(connection.fd, BodyHeader.data() + connection.sent,
                                    BodyHeader.size() - connection.sent, MSG_NOSIGNAL);
        if (sent > 0)
            connection.sent += std::size_t(sent);
        return;
    }
    char byte = 'a';
    if (m_options.kind == Kind::Header && connection.sent < HeaderStart.size())
        byte = HeaderStart[connection.sent];
    if (::send(connection.fd, &byte, 1, MSG_NOSIGNAL) == 1)
        ++connection.sent;
}

bool AttackConnections::closedByPeer(int fd) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (got > 0)
            continue;
        if (got == 0)
            return true;
        return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ENOTCONN;
    }
}

void AttackConnections::run() {
    for (std::size_t i = 0; i < m_connections.size() && !m_stop; ++i)
        open(m_connections[i], i);
    // Dribbles are spread over the period, so the server sees a steady trickle, not bursts.
    const auto start = Clock::now();
    std::size_t next = 0;
    const double perConnection = std::chrono::duration<double>(m_options.dribbleEvery).count();
    while (!m_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const auto due = std::size_t(elapsed / perConnection * double(m_connections.size()));
        for (; next < due && !m_stop; ++next) {
            const std::size_t index = next % m_connections.size();
            Connection& connection = m_connections[index];
            if (connection.fd >= 0 && closedByPeer(connection.fd)) {
                ::close(connection.fd);
                connection.fd = -1;
                ++m_closed;
                --m_openNow;
            }
            if (connection.fd < 0)
                open(connection, index);
            dribble(connection);
        }
    }
}
