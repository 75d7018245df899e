#include "db/sql_connection.h"

namespace zserver {

SqlConnection::~SqlConnection() = default;

SqlStatement SqlConnection::prepare(std::string_view sql) {
    std::string text(sql);
    if (const auto kept = m_kept.find(text); kept != m_kept.end()) {
        auto statement = std::move(kept->second);
        m_kept.erase(kept);
        return SqlStatement(*this, std::move(statement), std::move(text));
    }
    auto statement = compile(text);
    return SqlStatement(*this, std::move(statement), std::move(text));
}

void SqlConnection::keep(std::string sql, std::unique_ptr<SqlStatementBackend> statement) {
    statement->reset();
    if (m_kept.size() < MaxKept)
        m_kept.emplace(std::move(sql), std::move(statement));
}

void SqlConnection::forgetKept() {
    m_kept.clear();
}

} // namespace zserver
