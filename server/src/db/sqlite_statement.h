#pragma once

#include "db/sql_statement_backend.h"

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace zserver {

// A compiled SQLite statement.
class SqliteStatement : public SqlStatementBackend {
public:
    SqliteStatement(sqlite3* db, const std::string& sql);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bindInteger(int index, std::int64_t value) override;
    void bindReal(int index, double value) override;
    void bindText(int index, const std::string& value) override;
    void bindNull(int index) override;
    bool step() override;
    bool isNull(int column) const override;
    std::int64_t integer(int column) const override;
    double real(int column) const override;
    std::string text(int column) const override;
    void reset() override;

private:
    [[noreturn]] void fail(int code) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace zserver
