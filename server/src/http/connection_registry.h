#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace zserver {

// The open connections, by remote address. An address holds at most `perAddress` of them and
// the server at most `total` (what its open-file limit allows). A connection over either limit
// takes the place of the one that has waited longest without a request (an idle keep-alive
// connection, or one that has not sent a byte yet) — so a company network behind one address,
// whose clients keep connections open just in case, loses only connections nobody uses — and
// is refused only when none is idle. A connection counts as idle only after `grace`, so a
// client's fresh connection is not taken before its first request had time to arrive.
class ConnectionRegistry {
public:
    using Clock = std::chrono::steady_clock;
    // Asks a connection to close (it may be busy on another thread; it closes when it can).
    using Closer = std::function<void()>;

    ConnectionRegistry(int perAddress, int total, Clock::duration grace = std::chrono::seconds(1))
        : m_perAddress(perAddress), m_total(total), m_grace(grace) {}

    // An id for the new connection, or absent when it must be refused. It starts idle.
    std::optional<std::uint64_t> admit(const std::string& address, Closer closer);
    // A connection waits for its next request (idle) or is reading or answering one.
    void setIdle(std::uint64_t id, bool idle);
    void release(std::uint64_t id);

    int open() const;
    int openFrom(const std::string& address) const;

private:
    struct Entry {
        std::string address;
        Closer closer;
        std::optional<Clock::time_point> idleSince;
    };
    using IdleKey = std::pair<Clock::time_point, std::uint64_t>;

    // Removes the longest idle connection of `address` (of any address when null) and returns
    // its closer; absent when none is idle.
    std::optional<Closer> evictLocked(const std::string* address);
    void removeLocked(std::unordered_map<std::uint64_t, Entry>::iterator it);

    int m_perAddress;
    int m_total;
    Clock::duration m_grace;
    mutable std::mutex m_mutex;
    std::uint64_t m_next = 1;
    std::unordered_map<std::uint64_t, Entry> m_entries;
    std::unordered_map<std::string, int> m_perAddressOpen;
    std::unordered_map<std::string, std::set<IdleKey>> m_idleByAddress;
    std::set<IdleKey> m_idle;
};

} // namespace zserver
