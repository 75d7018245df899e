#include "http/deadline_socket_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

namespace zserver {

namespace {

constexpr std::chrono::milliseconds PollSlice{100};

using AddressOf = int (*)(int, sockaddr*, socklen_t*);

void addressOf(socket_t socket, AddressOf query, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (query(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof(host), service,
                    sizeof(service), NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return;
    ip = host;
    port = std::atoi(service);
}

template <typename Call> ssize_t retryOnInterrupt(Call call) {
    ssize_t result = 0;
    do
        result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

} // namespace

DeadlineSocketStream::DeadlineSocketStream(socket_t socket, const ConnectionTimeouts& timeouts,
                                           std::function<bool()> stopping)
    : m_socket(socket), m_timeouts(timeouts), m_stopping(std::move(stopping)) {}

bool DeadlineSocketStream::waitForRequest() {
    return m_offset < m_size || waitFor(POLLIN, Clock::now() + m_timeouts.keepAlive);
}

void DeadlineSocketStream::beginRequest() {
    m_headerDeadline = Clock::now() + m_timeouts.header;
}

DeadlineSocketStream::Clock::time_point DeadlineSocketStream::readDeadline() const {
    const auto perRead = Clock::now() + m_timeouts.read;
    return m_headerDeadline ? std::min(perRead, *m_headerDeadline) : perRead;
}

bool DeadlineSocketStream::waitFor(short events, Clock::time_point deadline) const {
    while (!m_stopping()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd descriptor{m_socket, events, 0};
        const int ready = ::poll(&descriptor, 1, int(std::min(left, PollSlice).count()));
        if (ready > 0)
            return true; // readable, writable, or closed: the next call on the socket says which
        if (ready < 0 && errno != EINTR)
            return false;
    }
    return false;
}

bool DeadlineSocketStream::is_readable() const {
    return m_offset < m_size || waitFor(POLLIN, readDeadline());
}

bool DeadlineSocketStream::is_writable() const {
    return waitFor(POLLOUT, Clock::now() + m_timeouts.write);
}

ssize_t DeadlineSocketStream::read(char* ptr, size_t size) {
    if (m_offset == m_size) {
        if (!waitFor(POLLIN, readDeadline())) {
            m_timedOut = true;
            return -1;
        }
        if (size >= m_buffer.size())
            return retryOnInterrupt([&] { return ::recv(m_socket, ptr, size, 0); });
        const ssize_t got =
            retryOnInterrupt([&] { return ::recv(m_socket, m_buffer.data(), m_buffer.size(), 0); });
        if (got <= 0)
            return got;
        m_offset = 0;
        m_size = std::size_t(got);
    }
    const std::size_t count = std::min(size, m_size - m_offset);
    std::memcpy(ptr, m_buffer.data() + m_offset, count);
    m_offset += count;
    return ssize_t(count);
}

ssize_t DeadlineSocketStream::write(const char* ptr, size_t size) {
    if (!is_writable())
        return -1;
    return retryOnInterrupt([&] { return ::send(m_socket, ptr, size, MSG_NOSIGNAL); });
}

void DeadlineSocketStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    addressOf(m_socket, ::getpeername, ip, port);
}

void DeadlineSocketStream::get_local_ip_and_port(std::string& ip, int& port) const {
    addressOf(m_socket, ::getsockname, ip, port);
}

} // namespace zserver
