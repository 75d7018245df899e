#include "bundles/picture_repository.h"

#include "db/sql_connection.h"

#include <limits>

namespace zserver {

namespace {

constexpr const char* Columns =
    "id, bundle_id, name, file_id, username, broke, solved, trashed, position, title, "
    "description, created_at";

PictureRow readPicture(const SqlStatement& row) {
    PictureRow picture;
    picture.id = row.integer(0);
    picture.bundleId = row.text(1);
    picture.name = row.text(2);
    picture.fileId = row.text(3);
    picture.username = row.optionalText(4);
    picture.broke = row.integer(5) != 0;
    picture.solved = row.integer(6) != 0;
    picture.trashed = row.integer(7) != 0;
    picture.position = int(row.integer(8));
    picture.title = row.optionalText(9);
    picture.description = row.optionalText(10);
    picture.createdAt = row.text(11);
    return picture;
}

} // namespace

std::vector<PictureRow> PictureRepository::ofBundle(const std::string& bundleId, std::optional<bool> trashed,
                                                    int limit, int offset) {
    auto statement =
        m_connection.prepare(std::string("SELECT ") + Columns +
                             " FROM pictures WHERE bundle_id = ?1 AND (CAST(?2 AS INTEGER) IS NULL OR trashed = ?2)"
                             " ORDER BY position, id LIMIT ?3 OFFSET ?4");
    // No limit is the largest one: PostgreSQL refuses the negative limit that SQLite reads as none.
    const std::int64_t rows = limit < 0 ? std::numeric_limits<std::int64_t>::max() : limit;
    statement.bindAll(bundleId, trashed, rows, offset);
    std::vector<PictureRow> pictures;
    while (statement.step())
        pictures.push_back(readPicture(statement));
    return pictures;
}

std::vector<PictureRow> PictureRepository::after(const std::string& bundleId,
                                                 const std::optional<PictureRow>& last, int limit) {
    // Two fixed texts, so that the index range starts at the last picture read.
    auto statement = m_connection.prepare(
        std::string("SELECT ") + Columns + " FROM pictures WHERE bundle_id = ?1" +
        (last ? " AND (position, id) > (?2, ?3)" : "") + " ORDER BY position, id LIMIT ?4");
    std::optional<std::int64_t> position;
    std::optional<std::int64_t> id;
    if (last) {
        position = last->position;
        id = last->id;
    }
    statement.bindAll(bundleId, position, id, limit);
    std::vector<PictureRow> pictures;
    while (statement.step())
        pictures.push_back(readPicture(statement));
    return pictures;
}

std::optional<PictureRow> PictureRepository::find(const std::string& bundleId, const std::string& name) {
    auto statement = m_connection.prepare(std::string("SELECT ") + Columns +
                                          " FROM pictures WHERE bundle_id = ? AND name = ?");
    statement.bindAll(bundleId, name);
    if (!statement.step())
        return std::nullopt;
    return readPicture(statement);
}

std::int64_t PictureRepository::append(PictureRow picture) {
    auto next =
        m_connection.prepare("SELECT COALESCE(MAX(position) + 1, 0) FROM pictures WHERE bundle_id = ?");
    next.bindAll(picture.bundleId);
    next.step();
    picture.position = int(next.integer(0));
    auto insert = m_connection.prepare(
        "INSERT INTO pictures (bundle_id, name, file_id, username, broke, solved, trashed, position, title, "
        "description, created_at) VALUES (?,?,?,?,?,?,?,?,?,?,?) RETURNING id");
    insert.bindAll(picture.bundleId, picture.name, picture.fileId, picture.username, picture.broke,
                   picture.solved, picture.trashed, picture.position, picture.title, picture.description,
                   picture.createdAt);
    insert.step();
    const std::int64_t id = insert.integer(0);
    insert.run();
    return id;
}

void PictureRepository::replaceFile(std::int64_t id, const std::string& fileId,
                                    const std::optional<std::string>& username) {
    auto statement = m_connection.prepare(
        "UPDATE pictures SET file_id = ?, username = COALESCE(?, username) WHERE id = ?");
    statement.bindAll(fileId, username, id);
    statement.run();
}

void PictureRepository::setSolved(std::int64_t id) {
    auto statement = m_connection.prepare("UPDATE pictures SET solved = 1 WHERE id = ?");
    statement.bindAll(id);
    statement.run();
}

int PictureRepository::solveAll(const std::string& bundleId) {
    auto statement = m_connection.prepare(
        "UPDATE pictures SET solved = 1 WHERE bundle_id = ? AND broke = 1 AND solved = 0");
    statement.bindAll(bundleId);
    statement.run();
    return int(m_connection.changes());
}

void PictureRepository::setTrashed(std::int64_t id, bool trashed) {
    auto statement = m_connection.prepare("UPDATE pictures SET trashed = ? WHERE id = ?");
    statement.bindAll(trashed, id);
    statement.run();
}

void PictureRepository::setTexts(std::int64_t id, const std::optional<std::string>& title,
                                 const std::optional<std::string>& description) {
    auto statement = m_connection.prepare("UPDATE pictures SET title = COALESCE(?, title), description = "
                                          "COALESCE(?, description) WHERE id = ?");
    statement.bindAll(title, description, id);
    statement.run();
}

void PictureRepository::setPosition(std::int64_t id, int position) {
    auto statement = m_connection.prepare("UPDATE pictures SET position = ? WHERE id = ?");
    statement.bindAll(position, id);
    statement.run();
}

} // namespace zserver
