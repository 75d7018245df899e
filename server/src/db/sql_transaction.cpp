#include "db/sql_transaction.h"

#include "db/sql_connection.h"

namespace zserver {

SqlTransaction::SqlTransaction(SqlConnection& connection) : m_connection(connection) {
    m_connection.beginWriting();
}

SqlTransaction::~SqlTransaction() {
    if (m_done)
        return;
    try {
        m_connection.execConstant("ROLLBACK");
    } catch (...) {
        // The connection reports the failure on its next use.
    }
}

void SqlTransaction::commit() {
    m_connection.execConstant("COMMIT");
    m_done = true;
}

} // namespace zserver
