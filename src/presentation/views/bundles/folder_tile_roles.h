#pragma once

#include "presentation/common_widgets/tile_grid/tile_roles.h"

// What the rows of a folder grid (bundles, workflows) answer besides TileRoles: which tile a
// row is, the search whose matches its name shows in bold, its state tags, whether it may be
// deleted, and a heading's day.
namespace FolderTileRoles {
enum class Kind { folder, create };

enum : int {
    kind = TileRoles::firstOwn, // Kind, as int
    searchText,                 // QString, empty while nothing is searched
    tags,                       // QList<BundleTag>
    mayDelete,                  // bool
    date,                       // QDate, on headings
};
} // namespace FolderTileRoles
