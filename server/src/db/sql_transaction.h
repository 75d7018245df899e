#pragma once

namespace zserver {

class SqlConnection;

// A writing transaction (SqlConnection::beginWriting) … COMMIT, rolled back when left without
// commit (an exception on the way).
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
