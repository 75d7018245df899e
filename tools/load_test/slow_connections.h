#pragma once

#include <string>
#include <vector>

// Connections that send half a request header and then nothing, held open for as long as this
// object lives: the slow clients the server must not let starve the others.
class SlowConnections {
public:
    SlowConnections(const std::string& host, int port, const std::string& localAddress, int count);
    ~SlowConnections();
    SlowConnections(const SlowConnections&) = delete;
    SlowConnections& operator=(const SlowConnections&) = delete;

    int opened() const { return int(m_sockets.size()); }
    // How many of them the server has closed so far.
    int closedByServer();

private:
    std::vector<int> m_sockets;
    std::vector<bool> m_closed;
};
