#include "http/guarded_server.h"

#include "http/deadline_socket_stream.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zserver {

namespace {

std::string peerAddressOf(socket_t socket) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    char host[NI_MAXHOST] = {};
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof(host), nullptr, 0,
                      NI_NUMERICHOST) != 0)
        return {};
    return host;
}

} // namespace

GuardedServer::GuardedServer(const ConnectionTimeouts& timeouts, int maxPerAddress)
    : m_timeouts(timeouts), m_limiter(maxPerAddress) {}

void GuardedServer::widenBacklog() {
    const socket_t listening = svr_sock_;
    if (listening != INVALID_SOCKET)
        ::listen(listening, SOMAXCONN);
}

bool GuardedServer::process_and_close_socket(socket_t socket) {
    bool served = false;
    if (const auto ticket = m_limiter.admit(peerAddressOf(socket)))
        served = serve(socket);
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    return served;
}

bool GuardedServer::serve(socket_t socket) {
    const int yes = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    DeadlineSocketStream stream(socket, m_timeouts, [this] { return stopping(); });
    const std::function<void(httplib::Request&)> headerDone = [&stream](httplib::Request&) {
        stream.headerDone();
    };
    bool ok = false;
    for (std::size_t left = keep_alive_max_count_; left > 0 && !stopping(); --left) {
        if (!stream.waitForRequest())
            break;
        stream.beginRequest();
        bool closed = false;
        ok = process_request(stream, left == 1, closed, headerDone);
        if (!ok || closed || stream.timedOut())
            break;
    }
    return ok;
}

} // namespace zserver
