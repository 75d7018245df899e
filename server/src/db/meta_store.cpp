#include "db/meta_store.h"

#include "db/sql_connection.h"

namespace zserver {

std::optional<std::string> MetaStore::get(const std::string& key) {
    auto statement = m_connection.prepare("SELECT value FROM meta WHERE key = ?");
    statement.bindAll(key);
    if (!statement.step())
        return std::nullopt;
    return statement.text(0);
}

void MetaStore::set(const std::string& key, const std::string& value) {
    auto statement = m_connection.prepare(
        "INSERT INTO meta (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = ?2");
    statement.bindAll(key, value);
    statement.run();
}

} // namespace zserver
