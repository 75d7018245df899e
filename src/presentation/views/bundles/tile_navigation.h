#pragma once

#include <QList>
#include <QRect>

class QWidget;

// Where the arrow keys, Home and End move in a grid of tiles that wraps into rows and may be
// split into sections: left and right in reading order, up and down to the row above or below
// (the nearest one, also across a section heading), onto its tile nearest in x.
class TileNavigation {
public:
    // `tiles` in reading order, in one coordinate system. -1 when the key does not move or
    // there is nowhere to go.
    static int target(const QList<QRect>& tiles, int current, int key);
    static bool isNavigationKey(int key);
    // Moves the focus from `current` among `tiles` (laid out inside `space`) for `key`; true when
    // the key is one of navigation's, moved or not (at an edge it stops there rather than
    // scrolling the view away from the focus).
    static bool moveFocus(const QList<QWidget*>& tiles, QWidget* current, const QWidget* space, int key);
};
