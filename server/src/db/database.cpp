#include "db/database.h"

#include "db/pg_connection.h"
#include "db/schema.h"
#include "db/sqlite_connection.h"

namespace zserver {

Database::Lease::Lease(Database& owner, std::unique_ptr<SqlConnection> connection)
    : m_owner(&owner), m_connection(std::move(connection)) {}

Database::Lease::~Lease() {
    if (m_connection)
        m_owner->giveBack(std::move(m_connection));
}

Database::Database(const std::string& location, int poolSize) : m_location(location) {
    auto first = open();
    Schema::migrate(*first);
    m_idle.push_back(std::move(first));
    for (int i = 1; i < poolSize; ++i)
        m_idle.push_back(open());
}

bool Database::isPostgres(const std::string& location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<SqlConnection> Database::open() const {
    if (isPostgres(m_location))
        return std::make_unique<PgConnection>(m_location);
    return std::make_unique<SqliteConnection>(m_location);
}

Database::Lease Database::acquire() {
    std::unique_lock lock(m_mutex);
    m_available.wait(lock, [this] { return !m_idle.empty(); });
    auto connection = std::move(m_idle.back());
    m_idle.pop_back();
    return Lease(*this, std::move(connection));
}

void Database::giveBack(std::unique_ptr<SqlConnection> connection) {
    {
        std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(connection));
    }
    m_available.notify_one();
}

} // namespace zserver
