#include "db/session_lock.h"

#include "db/sql_connection.h"

#include <string>

namespace zserver {

SessionLock::SessionLock(SqlConnection& connection, Key key) : m_connection(connection), m_key(key) {
    if (m_connection.dialect() != SqlConnection::Dialect::Postgres)
        return;
    // The key is one of this server's constants.
    m_connection.execConstant(("SELECT pg_advisory_lock(" + std::to_string(int(m_key)) + ")").c_str());
    m_held = true;
}

SessionLock::~SessionLock() {
    if (!m_held)
        return;
    try {
        m_connection.execConstant(("SELECT pg_advisory_unlock(" + std::to_string(int(m_key)) + ")").c_str());
    } catch (...) {
        // The lock ends with the session.
    }
}

} // namespace zserver
