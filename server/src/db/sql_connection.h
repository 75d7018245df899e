#pragma once

#include "db/sql_statement.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zserver {

// One SQLite connection in WAL mode with a busy time-out, so that concurrent writers from other
// worker threads wait for each other instead of failing. It also provides the SQL function
// zfold(text), Unicode case folding, for case-insensitive search beyond ASCII.
class SqlConnection {
public:
    explicit SqlConnection(const std::string& path);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    SqlStatement prepare(std::string_view sql);
    // Runs SQL made only of constant text (schema, pragmas); never used with outside values.
    void execConstant(const char* sql);
    std::int64_t changes() const;

private:
    sqlite3* m_db = nullptr;
};

} // namespace zserver
