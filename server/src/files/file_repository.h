#pragma once

#include "files/file_row.h"

#include <optional>
#include <string>

namespace zserver {

class SqlConnection;

// SQL of the files table.
class FileRepository {
public:
    explicit FileRepository(SqlConnection& connection) : m_connection(connection) {}

    void insert(const FileRow& file);
    std::optional<FileRow> find(const std::string& id);
    void remove(const std::string& id);

private:
    SqlConnection& m_connection;
};

} // namespace zserver
