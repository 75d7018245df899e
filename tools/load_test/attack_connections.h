#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Many connections from many loopback addresses that hold the server without finishing a
// request: idle ones that never send a byte, ones that dribble a header that never ends, and
// ones that send a whole header and then dribble the body. One thread keeps them all going for
// as long as the object lives; a connection the server closes is opened again, so the server
// faces the same number all the time. Bounded: `count` at once, and only while the object lives.
class AttackConnections {
public:
    enum class Kind { Idle, Header, Body };

    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;
        Kind kind = Kind::Idle;
        int count = 2000;
        // Spread evenly over this many addresses from `firstAddress` on (127.0.0.x).
        int addresses = 50;
        std::string firstAddress = "127.0.0.10";
        // Each dribbling connection sends one byte this often.
        std::chrono::milliseconds dribbleEvery{1000};
    };

    explicit AttackConnections(Options options);
    ~AttackConnections();
    AttackConnections(const AttackConnections&) = delete;
    AttackConnections& operator=(const AttackConnections&) = delete;

    static const char* nameOf(Kind kind);

    // Opened in all, counting those opened again after the server closed them.
    int opened() const { return m_opened; }
    int closedByServer() const { return m_closed; }
    // Open right now (a connect that failed leaves a gap until the next try).
    int openNow() const { return m_openNow; }

private:
    struct Connection {
        int fd = -1;
        std::size_t sent = 0;
    };

    void run();
    void open(Connection& connection, std::size_t index);
    void dribble(Connection& connection);
    // True when the server has closed the connection (what it sent first is read and dropped).
    static bool closedByPeer(int fd);

    Options m_options;
    std::vector<Connection> m_connections;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_opened{0};
    std::atomic<int> m_closed{0};
    std::atomic<int> m_openNow{0};
    std::thread m_thread;
};
