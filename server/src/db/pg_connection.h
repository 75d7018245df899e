#pragma once

#include "db/sql_connection.h"

#include <cstdint>
#include <string>
#include <vector>

struct pg_conn;

namespace zserver {

// One PostgreSQL connection (libpq). Statements are prepared on the server once per connection,
// their `?`/`?N` parameters written as `$N`; values travel as text and take the type their use in
// the statement asks for.
class PgConnection : public SqlConnection {
public:
    // `conninfo` is a libpq connection string or URI; a password is best left to PGPASSFILE.
    explicit PgConnection(const std::string& conninfo);
    ~PgConnection() override;

    void execConstant(const char* sql) override;
    std::int64_t changes() const override { return m_changes; }
    Dialect dialect() const override { return Dialect::Postgres; }
    // BEGIN, then the writers' lock of the database until the transaction ends.
    void beginWriting() override;

    struct Translated {
        std::string sql;
        // Per parameter 1…N: whether the statement uses it (unused ones are declared as text so
        // that the statement can still be prepared with every value bound).
        std::vector<bool> used;
    };
    // `?N` and `?` outside quotes become `$N`.
    static Translated translated(const std::string& sql);

    // For PgStatement.
    pg_conn* handle() const { return m_conn; }
    void noteChanges(std::int64_t changes) { m_changes = changes; }
    void deallocate(const std::string& name);
    // Throws the failure of a result (SqlConstraintError for a refused write) unless it succeeded.
    static void check(const void* result, const char* what);

protected:
    std::unique_ptr<SqlStatementBackend> compile(const std::string& sql) override;

private:
    pg_conn* m_conn = nullptr;
    std::int64_t m_changes = 0;
    std::uint64_t m_nextName = 0;
    bool m_closing = false;
};

} // namespace zserver
