#pragma once

#include "db/sql_statement_backend.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace zserver {

class SqlConnection;

// A UNIQUE or CHECK constraint refused a write; repositories turn it into a 409.
class SqlConstraintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One prepared statement, handed back to its connection to be used again when done. Values are
// only ever bound, never spliced into the SQL text.
class SqlStatement {
public:
    SqlStatement(SqlConnection& connection, std::unique_ptr<SqlStatementBackend> backend, std::string sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Binds the arguments to the parameters 1, 2, … in order.
    template <typename... Args> SqlStatement& bindAll(const Args&... args) {
        int index = 1;
        (bindOne(index++, args), ...);
        return *this;
    }
    SqlStatement& bindOne(int index, std::int64_t value);
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, std::int64_t>) SqlStatement& bindOne(int index,
                                                                                              T value) {
        return bindOne(index, static_cast<std::int64_t>(value));
    }
    SqlStatement& bindOne(int index, double value);
    SqlStatement& bindOne(int index, const std::string& value);
    SqlStatement& bindOne(int index, const char* value) { return bindOne(index, std::string(value)); }
    SqlStatement& bindOne(int index, std::nullptr_t);
    template <typename T> SqlStatement& bindOne(int index, const std::optional<T>& value) {
        return value ? bindOne(index, *value) : bindOne(index, nullptr);
    }

    // Advances to the next row; false when there is none.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    std::optional<std::string> optionalText(int column) const;
    std::optional<std::int64_t> optionalInteger(int column) const;

private:
    SqlConnection& m_connection;
    std::unique_ptr<SqlStatementBackend> m_backend;
    std::string m_sql;
};

} // namespace zserver
