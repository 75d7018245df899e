#pragma once

#include <QModelIndex>
#include <Qt>
#include <QRect>
#include <QStringList>

class TileGridView;

// What a test reads from and does to a TileGridView as a user would see and do it.
namespace test_support {

// The texts of the tiles in reading order (headings left out), and of the headings.
QStringList tileTexts(const TileGridView* view);
QStringList headingTexts(const TileGridView* view);
// The tile whose TileRoles::key is `key` (the create tile's is "add"); invalid when none.
QModelIndex tileOfKey(const TileGridView* view, const QString& key);
// The tile showing `text`; invalid when none.
QModelIndex tileOfText(const TileGridView* view, const QString& text);
// Scrolls the tile into view and clicks `part`'s centre (the tile's own centre when no rect
// is given) with `modifiers` held; false when the tile is not in view afterwards.
bool clickTile(TileGridView* view, const QModelIndex& index, QRect part = {}, Qt::KeyboardModifiers modifiers = {});

} // namespace test_support
