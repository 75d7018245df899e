#pragma once

namespace zserver {

class SqlConnection;

// BEGIN IMMEDIATE … COMMIT, rolled back when left without commit (an exception on the way).
// Immediate, because a deferred transaction that later needs the write lock fails at once
// under concurrency instead of waiting.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& connection);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    void commit();

private:
    SqlConnection& m_connection;
    bool m_done = false;
};

} // namespace zserver
