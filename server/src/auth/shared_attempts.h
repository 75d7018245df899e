#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace zserver {

class Database;

// The attempts of one throttle kept in the database, so that every server process on it counts
// the same attempts (a PostgreSQL store). Keys are kept as their SHA-256 only: the table holds no
// user names or addresses. Times are the server's wall clock in milliseconds, so the machines of
// one database keep their clocks in step (NTP), as they must for the tokens' expiry anyway.
class SharedAttempts {
public:
    SharedAttempts(Database& database, std::string scope, int limit, std::chrono::seconds window);

    std::optional<int> blockedFor(const std::string& key);
    void record(const std::string& key);
    void reset(const std::string& key);
    std::optional<int> admit(const std::string& key);

private:
    static std::int64_t nowMs();
    static std::string digest(const std::string& key);

    Database& m_database;
    std::string m_scope;
    int m_limit;
    std::int64_t m_windowMs;
};

} // namespace zserver
