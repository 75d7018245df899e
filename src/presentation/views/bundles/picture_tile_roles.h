#pragma once

#include "presentation/common_widgets/tile_grid/tile_roles.h"

// What the rows of a picture grid (PictureGridModel) answer besides TileRoles.
namespace PictureTileRoles {
enum : int {
    tags = TileRoles::firstOwn, // QList<PictureTag>
    archived,                   // bool: shown under a veil
    marked,                     // bool
    mayArchive,                 // bool: carries the × that asks to archive it
    showsMark,                  // bool: carries the selection mark (the archive)
};
} // namespace PictureTileRoles
