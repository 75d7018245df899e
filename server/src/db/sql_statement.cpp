#include "db/sql_statement.h"

#include "db/sql_connection.h"

#include <sqlite3.h>

namespace zserver {

SqlStatement::SqlStatement(SqlConnection& connection, std::string sql)
    : m_connection(connection), m_db(connection.m_db), m_sql(std::move(sql)) {
    const int rc = sqlite3_prepare_v3(m_db, m_sql.data(), int(m_sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(m_db));
    }
}

SqlStatement::SqlStatement(SqlConnection& connection, sqlite3_stmt* statement, std::string sql)
    : m_connection(connection), m_db(connection.m_db), m_stmt(statement), m_sql(std::move(sql)) {}

SqlStatement::~SqlStatement() {
    if (m_stmt)
        m_connection.keep(std::move(m_sql), m_stmt);
}

SqlStatement& SqlStatement::bindOne(int index, std::int64_t value) {
    if (int rc = sqlite3_bind_int64(m_stmt, index, value); rc != SQLITE_OK)
        fail(rc);
    return *this;
}

SqlStatement& SqlStatement::bindOne(int index, double value) {
    if (int rc = sqlite3_bind_double(m_stmt, index, value); rc != SQLITE_OK)
        fail(rc);
    return *this;
}

SqlStatement& SqlStatement::bindOne(int index, const std::string& value) {
    if (int rc =
            sqlite3_bind_text64(m_stmt, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        rc != SQLITE_OK)
        fail(rc);
    return *this;
}

SqlStatement& SqlStatement::bindOne(int index, std::nullptr_t) {
    if (int rc = sqlite3_bind_null(m_stmt, index); rc != SQLITE_OK)
        fail(rc);
    return *this;
}

bool SqlStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(rc);
}

void SqlStatement::run() {
    while (step()) {
    }
}

bool SqlStatement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::int64_t SqlStatement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double SqlStatement::real(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

std::string SqlStatement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return {};
    return std::string(data, std::size_t(sqlite3_column_bytes(m_stmt, column)));
}

std::optional<std::string> SqlStatement::optionalText(int column) const {
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

std::optional<std::int64_t> SqlStatement::optionalInteger(int column) const {
    if (isNull(column))
        return std::nullopt;
    return integer(column);
}

void SqlStatement::fail(int code) const {
    const std::string message = std::string("sqlite: ") + sqlite3_errmsg(m_db);
    if ((code & 0xff) == SQLITE_CONSTRAINT)
        throw SqlConstraintError(message);
    throw std::runtime_error(message);
}

} // namespace zserver
