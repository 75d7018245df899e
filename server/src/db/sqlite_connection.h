#pragma once

#include "db/sql_connection.h"

#include <string>

struct sqlite3;

namespace zserver {

// One SQLite connection in WAL mode with a busy time-out, so that concurrent writers from other
// worker threads wait for each other instead of failing. It also provides the SQL function
// zfold(text), Unicode case folding, for case-insensitive search beyond ASCII.
class SqliteConnection : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;

    void execConstant(const char* sql) override;
    std::int64_t changes() const override;
    Dialect dialect() const override { return Dialect::Sqlite; }
    // BEGIN IMMEDIATE: a deferred transaction that later needs the write lock fails at once under
    // concurrency instead of waiting.
    void beginWriting() override;

protected:
    std::unique_ptr<SqlStatementBackend> compile(const std::string& sql) override;

private:
    sqlite3* m_db = nullptr;
};

} // namespace zserver
