#include "presentation/common_widgets/tile_grid/tile_grid_delegate.h"

#include "presentation/common_widgets/tile_grid/tile_grid_view.h"

int TileGridDelegate::partAt(const QStyleOptionViewItem& option, const QModelIndex&, QPoint position) const {
    return option.rect.contains(position) ? body : nothing;
}

QRect TileGridDelegate::overlayRect(const QStyleOptionViewItem&, const QModelIndex&, int) const {
    return {};
}

void TileGridDelegate::paintOverlay(QPainter*, const QStyleOptionViewItem&, const QModelIndex&, int) const {}

const TileGridView* TileGridDelegate::viewOf(const QStyleOptionViewItem& option) {
    return qobject_cast<const TileGridView*>(option.widget);
}
