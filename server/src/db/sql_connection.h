#pragma once

#include "db/sql_statement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zserver {

// One connection to the store, SQLite (SqliteConnection) or PostgreSQL (PgConnection). The
// repositories write one SQL text for both: `?` or `?N` parameters, and functions both stores
// have (the PostgreSQL schema adds instr()); where the stores differ (substring search, the
// schema) the text is chosen by dialect().
//
// Statements are compiled once per connection and kept by their text: the SQL of this server
// is a fixed set of texts, so compiling it again for every request would be wasted work.
class SqlConnection {
public:
    enum class Dialect { Sqlite, Postgres };

    SqlConnection() = default;
    virtual ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // A compiled statement of `sql`: a kept one when there is one not in use, else a new one
    // that is kept once its holder is done with it.
    SqlStatement prepare(std::string_view sql);
    // Runs SQL made only of constant text (schema, transactions); never used with outside values.
    virtual void execConstant(const char* sql) = 0;
    // Rows changed by the last statement that wrote.
    virtual std::int64_t changes() const = 0;
    virtual Dialect dialect() const = 0;
    // Starts a transaction that may write. Writers take turns across every connection of the
    // store (in PostgreSQL across every server process), so a check and the write it allows
    // see the same rows.
    virtual void beginWriting() = 0;

protected:
    virtual std::unique_ptr<SqlStatementBackend> compile(const std::string& sql) = 0;
    // A connection drops its kept statements before it closes the store's handle.
    void forgetKept();

private:
    friend class SqlStatement;
    static constexpr std::size_t MaxKept = 128;

    // Takes back a statement whose holder is done with it.
    void keep(std::string sql, std::unique_ptr<SqlStatementBackend> statement);

    std::unordered_map<std::string, std::unique_ptr<SqlStatementBackend>> m_kept;
};

} // namespace zserver
