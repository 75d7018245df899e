#include "presentation/views/bundles/tile_navigation.h"

#include <QWidget>

#include <cstdlib>
#include <limits>

namespace {
// The tile of the nearest row above (direction -1) or below (+1) whose centre is nearest in x.
int verticalNeighbour(const QList<QRect>& tiles, int current, int direction) {
    const QRect& from = tiles.at(current);
    int rowTop = direction < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    bool found = false;
    for (const QRect& tile : tiles) {
        const bool beyond = direction < 0 ? tile.top() < from.top() : tile.top() > from.top();
        if (!beyond)
            continue;
        if (direction < 0 ? tile.top() > rowTop : tile.top() < rowTop)
            rowTop = tile.top();
        found = true;
    }
    if (!found)
        return -1;
    int best = -1;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < tiles.size(); ++i) {
        if (tiles.at(i).top() != rowTop)
            continue;
        const int distance = std::abs(tiles.at(i).center().x() - from.center().x());
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
} // namespace

int TileNavigation::target(const QList<QRect>& tiles, int current, int key) {
    const int count = int(tiles.size());
    if (current < 0 || current >= count)
        return -1;
    int next = -1;
    switch (key) {
    case Qt::Key_Left:
        next = current - 1;
        break;
    case Qt::Key_Right:
        next = current + 1;
        break;
    case Qt::Key_Up:
        next = verticalNeighbour(tiles, current, -1);
        break;
    case Qt::Key_Down:
        next = verticalNeighbour(tiles, current, +1);
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = count - 1;
        break;
    default:
        return -1;
    }
    return next >= 0 && next < count && next != current ? next : -1;
}

bool TileNavigation::isNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

bool TileNavigation::moveFocus(const QList<QWidget*>& tiles, QWidget* current, const QWidget* space, int key) {
    const int index = int(tiles.indexOf(current));
    if (index < 0)
        return false;
    QList<QRect> places;
    places.reserve(tiles.size());
    for (QWidget* tile : tiles)
        places << QRect(tile->mapTo(space, QPoint(0, 0)), tile->size());
    const int next = target(places, index, key);
    if (next >= 0)
        tiles[next]->setFocus(Qt::OtherFocusReason);
    return next >= 0 || isNavigationKey(key);
}
