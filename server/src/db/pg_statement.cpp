#include "db/pg_statement.h"

#include "db/pg_connection.h"

#include <charconv>
#include <cstdlib>
#include <libpq-fe.h>
#include <stdexcept>

namespace zserver {

namespace {

constexpr Oid TextType = 25;

} // namespace

PgStatement::PgStatement(PgConnection& connection, std::string name, const std::string& sql)
    : m_connection(connection), m_name(std::move(name)),
      m_reads(sql.find_first_not_of(" \n") != std::string::npos &&
              sql.compare(sql.find_first_not_of(" \n"), 6, "SELECT") == 0) {
    const auto translated = PgConnection::translated(sql);
    std::vector<Oid> types;
    for (const bool used : translated.used)
        types.push_back(used ? 0 : TextType);
    PGresult* result = PQprepare(m_connection.handle(), m_name.c_str(), translated.sql.c_str(), int(types.size()),
                                 types.empty() ? nullptr : types.data());
    try {
        PgConnection::check(result, "prepare");
    } catch (...) {
        PQclear(result);
        throw;
    }
    PQclear(result);
    m_values.resize(types.size());
}

PgStatement::~PgStatement() {
    PQclear(m_result);
    m_connection.deallocate(m_name);
}

void PgStatement::bind(int index, std::optional<std::string> value) {
    // A value for a parameter the statement does not have is one the other store's text uses.
    if (index >= 1 && std::size_t(index) <= m_values.size())
        m_values[std::size_t(index - 1)] = std::move(value);
}

void PgStatement::bindInteger(int index, std::int64_t value) {
    bind(index, std::to_string(value));
}

void PgStatement::bindReal(int index, double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    bind(index, std::string(buffer, end));
}

void PgStatement::bindText(int index, const std::string& value) {
    if (value.find('\0') != std::string::npos) {
        if (!m_reads)
            throw std::invalid_argument("postgresql: text with a NUL character");
        m_findsNothing = true;
    }
    bind(index, value);
}

void PgStatement::bindNull(int index) {
    bind(index, std::nullopt);
}

bool PgStatement::step() {
    if (m_findsNothing)
        return false;
    if (!m_result) {
        std::vector<const char*> values;
        for (const auto& value : m_values)
            values.push_back(value ? value->c_str() : nullptr);
        m_result = PQexecPrepared(m_connection.handle(), m_name.c_str(), int(values.size()),
                                  values.empty() ? nullptr : values.data(), nullptr, nullptr, 0);
        PgConnection::check(m_result, "statement");
        if (PQresultStatus(m_result) == PGRES_COMMAND_OK || *PQcmdTuples(m_result))
            m_connection.noteChanges(std::atoll(PQcmdTuples(m_result)));
        m_row = -1;
    }
    return ++m_row < PQntuples(m_result);
}

bool PgStatement::onRow() const {
    return m_result && m_row >= 0 && m_row < PQntuples(m_result);
}

bool PgStatement::isNull(int column) const {
    // Read past the rows, a column is NULL, as in SQLite.
    if (!onRow())
        return true;
    return PQgetisnull(m_result, m_row, column) != 0;
}

std::int64_t PgStatement::integer(int column) const {
    if (!onRow())
        return 0;
    const char* value = PQgetvalue(m_result, m_row, column);
    // Booleans arrive as t/f.
    if (value[0] == 't')
        return 1;
    if (value[0] == 'f')
        return 0;
    return std::strtoll(value, nullptr, 10);
}

double PgStatement::real(int column) const {
    if (!onRow())
        return 0;
    return std::strtod(PQgetvalue(m_result, m_row, column), nullptr);
}

std::string PgStatement::text(int column) const {
    if (!onRow())
        return {};
    return std::string(PQgetvalue(m_result, m_row, column), std::size_t(PQgetlength(m_result, m_row, column)));
}

void PgStatement::reset() {
    PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
    m_findsNothing = false;
    for (auto& value : m_values)
        value.reset();
}

} // namespace zserver
