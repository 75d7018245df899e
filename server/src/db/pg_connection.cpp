#include "db/pg_connection.h"

#include "db/pg_statement.h"

#include <libpq-fe.h>
#include <stdexcept>

namespace zserver {

namespace {

// The key of the advisory lock that writing transactions take (any constant of this server's).
constexpr const char* TakeWritersLock = "SELECT pg_advisory_xact_lock(7799001)";

} // namespace

PgConnection::PgConnection(const std::string& conninfo) {
    m_conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        // libpq's message names the host and the failure, never the password.
        const std::string message = m_conn ? PQerrorMessage(m_conn) : "out of memory";
        PQfinish(m_conn);
        throw std::runtime_error("cannot connect to the database: " + message);
    }
    // Notices ("already exists, skipping") are no failures; libpq would print them to stderr.
    PQsetNoticeProcessor(m_conn, [](void*, const char*) {}, nullptr);
    // Texts are UTF-8 and times UTC for every statement.
    execConstant("SET client_encoding = 'UTF8'; SET TIME ZONE 'UTC'");
}

PgConnection::~PgConnection() {
    m_closing = true;
    forgetKept();
    PQfinish(m_conn);
}

void PgConnection::check(const void* result, const char* what) {
    const auto* r = static_cast<const PGresult*>(result);
    const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return;
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const std::string message = std::string("postgresql ") + what + ": " +
                                (r ? PQresultErrorMessage(r) : "no result (connection lost)");
    // Class 23: integrity constraint violation (unique, check, foreign key, not null).
    if (state && std::string_view(state).substr(0, 2) == "23")
        throw SqlConstraintError(message);
    throw std::runtime_error(message);
}

void PgConnection::execConstant(const char* sql) {
    PGresult* result = PQexec(m_conn, sql);
    try {
        check(result, "exec");
    } catch (...) {
        PQclear(result);
        throw;
    }
    PQclear(result);
}

void PgConnection::beginWriting() {
    execConstant("BEGIN");
    execConstant(TakeWritersLock);
}

void PgConnection::deallocate(const std::string& name) {
    if (m_closing)
        return;
    // The name is this connection's own counter, never outside text.
    PQclear(PQexec(m_conn, ("DEALLOCATE " + name).c_str()));
}

std::unique_ptr<SqlStatementBackend> PgConnection::compile(const std::string& sql) {
    return std::make_unique<PgStatement>(*this, "z" + std::to_string(m_nextName++), sql);
}

PgConnection::Translated PgConnection::translated(const std::string& sql) {
    Translated out;
    out.sql.reserve(sql.size() + 8);
    char quote = 0;
    std::size_t next = 1;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote) {
            out.sql += c;
            if (c == quote)
                quote = 0; // a doubled quote closes and reopens: the same text
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out.sql += c;
            continue;
        }
        if (c != '?') {
            out.sql += c;
            continue;
        }
        std::size_t end = i + 1;
        while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9')
            ++end;
        const std::size_t index = end > i + 1 ? std::stoul(sql.substr(i + 1, end - i - 1)) : next;
        next = std::max(next, index + 1);
        if (out.used.size() < index)
            out.used.resize(index, false);
        out.used[index - 1] = true;
        out.sql += "$" + std::to_string(index);
        i = end - 1;
    }
    return out;
}

} // namespace zserver
