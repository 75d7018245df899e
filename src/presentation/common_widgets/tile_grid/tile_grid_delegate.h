#pragma once

#include <QStyledItemDelegate>

class SvgPicture;
class TileGridView;

// Paints the rows of a TileGridView and says where its controls are. A tile's part 0 is the tile
// itself (pressing it activates the tile); parts from 1 on are controls on it (pressing one runs
// that control, see TileGridView::partActivated); -1 is a spot that does nothing. While the
// pointer is over a part the view draws the tile's overlay last, above every other tile, so a
// pop-up may reach beyond the tile.
class TileGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int body = 0;
    static constexpr int nothing = -1;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The part under `position` (in the view's viewport) of the tile drawn in `option.rect`.
    virtual int partAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint position) const;
    // What paintOverlay() draws while `part` is under the pointer; empty when nothing.
    virtual QRect overlayRect(const QStyleOptionViewItem& option, const QModelIndex& index, int part) const;
    virtual void paintOverlay(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                              int part) const;

    // A round control on a tile: `icon` inset by `margin` on a `ground` disc, lighter while the
    // pointer is on it.
    static void paintRoundIcon(QPainter* painter, const QRect& circle, const QColor& ground, const SvgPicture& icon,
                               int margin, bool highlighted);
    static bool inCircle(const QRect& circle, QPoint position);
    // A tag's unfolded text: a `ground` pill with the text in white.
    static void paintPill(QPainter* painter, const QRect& pill, const QColor& ground, const QString& text);
    // A picture cut to `pixels` (covering it) with corners rounded by `radius` logical pixels;
    // safe on a worker thread.
    static QImage roundedPicture(QImage decoded, QSize pixels, qreal devicePixelRatio, qreal radius);

protected:
    // The view the option is painted for (it tells hover, press and activity).
    static const TileGridView* viewOf(const QStyleOptionViewItem& option);
};
