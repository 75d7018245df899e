#include "auth/shared_attempts.h"

#include "db/database.h"
#include "db/sql_transaction.h"

#include <QCryptographicHash>
#include <algorithm>
#include <vector>

namespace zserver {

namespace {

// Seconds until the next attempt is allowed, from the newest `limit` attempts inside the window.
std::optional<int> waitOf(SqlConnection& connection, const std::string& scope, const std::string& key, int limit,
                          std::int64_t windowMs, std::int64_t now) {
    auto recent = connection.prepare("SELECT at_ms FROM attempts WHERE scope = ?1 AND key = ?2 AND at_ms > ?3 "
                                     "ORDER BY at_ms DESC LIMIT ?4");
    recent.bindAll(scope, key, now - windowMs, limit);
    std::vector<std::int64_t> times;
    while (recent.step())
        times.push_back(recent.integer(0));
    if (int(times.size()) < limit)
        return std::nullopt;
    const std::int64_t waitMs = times.back() + windowMs - now;
    return std::max(1, int((waitMs + 999) / 1000));
}

void insert(SqlConnection& connection, const std::string& scope, const std::string& key, std::int64_t windowMs,
            std::int64_t now) {
    auto old = connection.prepare("DELETE FROM attempts WHERE at_ms <= ?");
    old.bindAll(now - windowMs);
    old.run();
    auto add = connection.prepare("INSERT INTO attempts (scope, key, at_ms) VALUES (?, ?, ?)");
    add.bindAll(scope, key, now);
    add.run();
}

} // namespace

SharedAttempts::SharedAttempts(Database& database, std::string scope, int limit, std::chrono::seconds window)
    : m_database(database), m_scope(std::move(scope)), m_limit(limit),
      m_windowMs(std::chrono::duration_cast<std::chrono::milliseconds>(window).count()) {}

std::int64_t SharedAttempts::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string SharedAttempts::digest(const std::string& key) {
    return QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256).toHex().toStdString();
}

std::optional<int> SharedAttempts::blockedFor(const std::string& key) {
    auto connection = m_database.acquire();
    return waitOf(*connection, m_scope, digest(key), m_limit, m_windowMs, nowMs());
}

void SharedAttempts::record(const std::string& key) {
    auto connection = m_database.acquire();
    insert(*connection, m_scope, digest(key), m_windowMs, nowMs());
}

void SharedAttempts::reset(const std::string& key) {
    auto connection = m_database.acquire();
    auto statement = connection->prepare("DELETE FROM attempts WHERE scope = ? AND key = ?");
    statement.bindAll(m_scope, digest(key));
    statement.run();
}

std::optional<int> SharedAttempts::admit(const std::string& key) {
    // Under the writers' lock, so that concurrent attempts on every process cannot all slip
    // through below the limit.
    auto connection = m_database.acquire();
    SqlTransaction transaction(*connection);
    const std::string hashed = digest(key);
    const std::int64_t now = nowMs();
    if (const auto wait = waitOf(*connection, m_scope, hashed, m_limit, m_windowMs, now))
        return wait;
    insert(*connection, m_scope, hashed, m_windowMs, now);
    transaction.commit();
    return std::nullopt;
}

} // namespace zserver
