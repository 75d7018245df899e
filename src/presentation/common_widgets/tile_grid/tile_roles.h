#pragma once

#include <Qt>

// The roles every model of a TileGridView answers besides Qt's own (DisplayRole: what the row
// shows; AccessibleTextRole and AccessibleDescriptionRole: what a screen reader says; ToolTipRole).
namespace TileRoles {
enum : int {
    // True on a section's heading row.
    heading = Qt::UserRole + 1,
    // A text that names the row's item across reloads (an id), for keeping the place.
    key,
    // The address of the row's picture, when it has one (without a quality text).
    picture,
    // Where models of one kind of tile start their own roles.
    firstOwn = Qt::UserRole + 32,
};
} // namespace TileRoles
