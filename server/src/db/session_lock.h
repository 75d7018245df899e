#pragma once

namespace zserver {

class SqlConnection;

// A lock the server processes of one PostgreSQL database take turns on (an advisory lock of the
// connection's session), held until it is destroyed; the connection must stay leased as long.
// On SQLite, where one process owns the file, it holds nothing.
class SessionLock {
public:
    enum class Key { Migration = 7799002, Seeding = 7799003 };

    SessionLock(SqlConnection& connection, Key key);
    ~SessionLock();
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

private:
    SqlConnection& m_connection;
    Key m_key;
    bool m_held = false;
};

} // namespace zserver
