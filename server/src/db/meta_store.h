#pragma once

#include <optional>
#include <string>

namespace zserver {

class SqlConnection;

// Small named values of the server itself (for example whether the demo data was seeded).
class MetaStore {
public:
    explicit MetaStore(SqlConnection& connection) : m_connection(connection) {}

    std::optional<std::string> get(const std::string& key);
    void set(const std::string& key, const std::string& value);

private:
    SqlConnection& m_connection;
};

} // namespace zserver
