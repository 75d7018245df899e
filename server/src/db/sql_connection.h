#pragma once

#include "db/sql_statement.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zserver {

// One SQLite connection in WAL mode with a busy time-out, so that concurrent writers from other
// worker threads wait for each other instead of failing. It also provides the SQL function
// zfold(text), Unicode case folding, for case-insensitive search beyond ASCII.
//
// Statements are compiled once per connection and kept by their text: the SQL of this server
// is a fixed set of texts, so compiling it again for every request would be wasted work.
class SqlConnection {
public:
    explicit SqlConnection(const std::string& path);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // A compiled statement of `sql`: a kept one when there is one not in use, else a new one
    // that is kept once its holder is done with it.
    SqlStatement prepare(std::string_view sql);
    // Runs SQL made only of constant text (schema, pragmas); never used with outside values.
    void execConstant(const char* sql);
    std::int64_t changes() const;

private:
    friend class SqlStatement;
    static constexpr std::size_t MaxKept = 128;

    // Takes back a statement whose holder is done with it.
    void keep(std::string sql, sqlite3_stmt* statement);

    sqlite3* m_db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> m_kept;
};

} // namespace zserver
