#pragma once

#include "db/sql_statement_backend.h"

#include <optional>
#include <string>
#include <vector>

struct pg_result;

namespace zserver {

class PgConnection;

// A statement prepared on a PostgreSQL server. The whole result is read when it first steps:
// the server's statements read a page at most.
//
// PostgreSQL text holds no NUL character, so no stored text equals or contains one: a query given
// such a text (a name from a path, say) finds nothing without asking the server, and a write of
// one is refused, since cutting the value at the NUL would change its meaning.
class PgStatement : public SqlStatementBackend {
public:
    PgStatement(PgConnection& connection, std::string name, const std::string& sql);
    ~PgStatement() override;
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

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
    void bind(int index, std::optional<std::string> value);
    bool onRow() const;

    PgConnection& m_connection;
    std::string m_name;
    std::vector<std::optional<std::string>> m_values;
    bool m_reads = false;
    bool m_findsNothing = false;
    pg_result* m_result = nullptr;
    int m_row = -1;
};

} // namespace zserver
