#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace zserver {

// Counts the open connections of each remote address and admits a new one only while that
// address holds fewer than the limit, so that one host cannot occupy every worker.
class ConnectionLimiter {
public:
    explicit ConnectionLimiter(int perAddress) : m_perAddress(perAddress) {}

    // Held for the life of an admitted connection; gives its place back when destroyed.
    class Ticket {
    public:
        Ticket(ConnectionLimiter& owner, std::string address)
            : m_owner(&owner), m_address(std::move(address)) {}
        Ticket(Ticket&& other) noexcept
            : m_owner(std::exchange(other.m_owner, nullptr)), m_address(std::move(other.m_address)) {}
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        Ticket& operator=(Ticket&&) = delete;
        ~Ticket();

    private:
        ConnectionLimiter* m_owner;
        std::string m_address;
    };

    // A ticket when `address` may open one more connection, absent when it is at the limit.
    std::optional<Ticket> admit(const std::string& address);

private:
    void release(const std::string& address);

    int m_perAddress;
    std::mutex m_mutex;
    std::unordered_map<std::string, int> m_open;
};

} // namespace zserver
