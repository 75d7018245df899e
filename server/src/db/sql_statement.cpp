#include "db/sql_statement.h"

#include "db/sql_connection.h"

namespace zserver {

SqlStatement::SqlStatement(SqlConnection& connection, std::unique_ptr<SqlStatementBackend> backend,
                           std::string sql)
    : m_connection(connection), m_backend(std::move(backend)), m_sql(std::move(sql)) {}

SqlStatement::~SqlStatement() {
    if (m_backend)
        m_connection.keep(std::move(m_sql), std::move(m_backend));
}

SqlStatement& SqlStatement::bindOne(int index, std::int64_t value) {
    m_backend->bindInteger(index, value);
    return *this;
}

SqlStatement& SqlStatement::bindOne(int index, double value) {
    m_backend->bindReal(index, value);
    return *this;
}

SqlStatement& SqlStatement::bindOne(int index, const std::string& value) {
    m_backend->bindText(index, value);
    return *this;
}

SqlStatement& SqlStatement::bindOne(int index, std::nullptr_t) {
    m_backend->bindNull(index);
    return *this;
}

bool SqlStatement::step() {
    return m_backend->step();
}

void SqlStatement::run() {
    while (step()) {
    }
}

bool SqlStatement::isNull(int column) const {
    return m_backend->isNull(column);
}

std::int64_t SqlStatement::integer(int column) const {
    return m_backend->integer(column);
}

double SqlStatement::real(int column) const {
    return m_backend->real(column);
}

std::string SqlStatement::text(int column) const {
    return m_backend->text(column);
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

} // namespace zserver
