#pragma once

#include "presentation/common_widgets/tile_grid/tile_grid_delegate.h"
#include "presentation/views/bundles/picture_tag.h"


class TilePictureRequests;

// Paints the tiles of a picture grid (PictureGridModel) as the picture tile looks: the picture
// in a rounded area (a turning ring while it comes, the no-picture sign when it cannot be had),
// the name under it in at most two lines, an orange frame while marked and a dashed one round
// the current tile, a veil over an archived picture, its state tags at the top left (the text
// unfolds to the right while the pointer rests on one), the × that asks to archive it at the
// top right, or the selection mark there in the archive, and the white ring of a tile opening.
//
// Parts (TileGridDelegate): the ×, the mark, then one per tag; of the tags only the archive's
// does something (it restores the picture).
class PictureTileDelegate : public TileGridDelegate {
    Q_OBJECT
public:
    static constexpr QSize tileSize{165, 160};
    static constexpr QSize pictureSize{153, 110};
    static constexpr int highlightWidth = 3;
    static constexpr int closeButtonSize = 23;
    static constexpr int ringDiameter = 36;

    static constexpr int closePart = 1;
    static constexpr int markPart = 2;
    static constexpr int firstTagPart = 3;

    explicit PictureTileDelegate(QObject* parent = nullptr);

    // Where the pictures come from; they also turn the rings of those on their way.
    void setPictures(TilePictureRequests* pictures) { m_pictures = pictures; }

    // Places in a tile drawn at `tile`.
    static QRect pictureRect(const QRect& tile);
    static QRect closeRect(const QRect& tile);
    static QRect markRect(const QRect& tile);
    static QRect tagRect(const QRect& tile, const PictureTag& tag);
    static QRect pillRect(const QRect& tile, const PictureTag& tag);
    // A tile's picture cut to its box with the tile's rounded corners (on a worker thread).
    static QImage roundedPicture(QImage decoded, QSize pixels, qreal devicePixelRatio);
    static QList<PictureTag> tagsOf(const QModelIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    int partAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint position) const override;
    QRect overlayRect(const QStyleOptionViewItem& option, const QModelIndex& index, int part) const override;
    void paintOverlay(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                      int part) const override;

private:
    void paintPicture(QPainter* painter, const QRect& box, const QModelIndex& index) const;
    void paintFrame(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    TilePictureRequests* m_pictures = nullptr;
};
