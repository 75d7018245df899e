#include "files/file_repository.h"

#include "db/sql_connection.h"

namespace zserver {

void FileRepository::insert(const FileRow& file) {
    auto statement = m_connection.prepare("INSERT INTO files (id, format, bytes, width, height, created_at, "
                                          "foreign_colours) VALUES (?,?,?,?,?,?,?)");
    statement.bindAll(file.id, file.format, file.bytes, file.width, file.height, file.createdAt,
                      file.foreignColours);
    statement.run();
}

std::optional<FileRow> FileRepository::find(const std::string& id) {
    auto statement = m_connection.prepare(
        "SELECT id, format, bytes, width, height, created_at, foreign_colours FROM files WHERE id = ?");
    statement.bindAll(id);
    if (!statement.step())
        return std::nullopt;
    return FileRow{statement.text(0),         statement.text(1),         statement.integer(2),
                   int(statement.integer(3)), int(statement.integer(4)), statement.text(5),
                   statement.integer(6) != 0};
}

void FileRepository::remove(const std::string& id) {
    auto statement = m_connection.prepare("DELETE FROM files WHERE id = ?");
    statement.bindAll(id);
    statement.run();
}

} // namespace zserver
