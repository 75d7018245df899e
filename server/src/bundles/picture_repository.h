#pragma once

#include "bundles/picture_row.h"

#include <optional>
#include <string>
#include <vector>

namespace zserver {

class SqlConnection;

// SQL of the pictures table. Pictures are kept in `position` order: upload order for bundles,
// step order for workflows.
class PictureRepository {
public:
    explicit PictureRepository(SqlConnection& connection) : m_connection(connection) {}

    // All pictures of a bundle in order; only archived or only present ones when `trashed` is given.
    std::vector<PictureRow> ofBundle(const std::string& bundleId, std::optional<bool> trashed = std::nullopt,
                                     int limit = -1, int offset = 0);
    // The next `limit` pictures in order after `last` (by position and id); from the first when
    // `last` is not given. Reads a bundle of any size in pieces.
    std::vector<PictureRow> after(const std::string& bundleId, const std::optional<PictureRow>& last,
                                  int limit);
    std::optional<PictureRow> find(const std::string& bundleId, const std::string& name);
    // Inserts at the end of the bundle's order; returns the new row id.
    std::int64_t append(PictureRow picture);
    void replaceFile(std::int64_t id, const std::string& fileId, const std::optional<std::string>& username);
    void setSolved(std::int64_t id);
    // Marks every broken picture of the bundle solved; returns how many changed.
    int solveAll(const std::string& bundleId);
    void setTrashed(std::int64_t id, bool trashed);
    void setTexts(std::int64_t id, const std::optional<std::string>& title,
                  const std::optional<std::string>& description);
    void setPosition(std::int64_t id, int position);

private:
    SqlConnection& m_connection;
};

} // namespace zserver
