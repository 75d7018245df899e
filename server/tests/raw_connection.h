#pragma once

#include <string>

// A bare TCP connection to the server under test, for clients that misbehave on purpose:
// half a header, a header sent a byte at a time, nothing at all.
class RawConnection {
public:
    // Connects to 127.0.0.1:port from `localAddress` (any of 127.0.0.0/8, so the server can
    // be shown several remote addresses).
    RawConnection(int port, const std::string& localAddress = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool isConnected() const { return m_fd >= 0; }
    bool send(const std::string& bytes);
    // Tells the server nothing more will come, keeping the way back open.
    void finishSending();
    // True once the server has closed the connection, after reading whatever it sent first;
    // waits at most `waitMs` (0: only looks).
    bool closedByServer(int waitMs);
    // Everything the server sent so far.
    const std::string& received() const { return m_received; }

private:
    int m_fd = -1;
    bool m_closed = false;
    std::string m_received;
};
