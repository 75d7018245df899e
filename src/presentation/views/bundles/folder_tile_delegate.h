#pragma once

#include "presentation/common_widgets/tile_grid/tile_grid_delegate.h"
#include "presentation/utils/text_piece.h"
#include "presentation/views/bundles/bundle_tag.h"

#include <QCache>
#include <QStaticText>

class TilePictureRequests;

// Paints the rows of a folder grid (DayGroupedFolderModel): a day's heading; a folder tile -- the
// folder with its picture, the name under it with the search matches in bold, the delete button
// at the folder's top left (where the tile may be deleted) and the state tags over its top
// right, whose text unfolds to the left while the pointer rests on one; the create tile; the
// focus frame round the current tile and the white ring of a tile that is opening.
//
// Parts (TileGridDelegate): the delete button, then one per tag; the tags do nothing when pressed.
class FolderTileDelegate : public TileGridDelegate {
    Q_OBJECT
public:
    static constexpr int tileWidth = 150;
    static constexpr QSize folderSize{145, 115};
    static constexpr int nameGap = 5;
    static constexpr int nameHeight = 36;
    static constexpr int tileHeight = 115 + nameGap + nameHeight;
    static constexpr QPoint thumbnailOffset{6, 18};
    static constexpr QSize thumbnailSize{133, 77};
    static constexpr qreal thumbnailRadius = 10;
    static constexpr int closeButtonSize = 23;
    static constexpr int ringDiameter = 36;
    static constexpr int plusDiameter = 30;
    static constexpr int plusTop = 44;
    static constexpr int pillHeight = 50;
    static constexpr int pillPadding = 20;

    static constexpr int closePart = 1;
    static constexpr int firstTagPart = 2;

    explicit FolderTileDelegate(QObject* parent = nullptr);

    // Where the folder pictures come from (none: empty folders); they also turn the rings.
    void setPictures(TilePictureRequests* pictures) { m_pictures = pictures; }

    // Places in a tile drawn at `tile`.
    static QRect folderRect(const QRect& tile);
    static QRect thumbnailRect(const QRect& tile);
    static QRect closeRect(const QRect& tile);
    static QRect tagRect(const QRect& tile, const BundleTag& tag);
    static QRect nameRect(const QRect& tile);
    // The unfolded text of `tag` on the tile at `tile`.
    static QRect pillRect(const QRect& tile, const BundleTag& tag);
    // A name as the tile shows it: the pieces as rich text, every letter escaped.
    static QString nameHtml(const QList<TextPiece>& pieces);
    static QList<TextPiece> namePieces(const QString& name, const QString& searchText);
    // A tile's picture cut to its box with rounded corners (on a worker thread).
    static QImage roundedThumbnail(QImage decoded, QSize pixels, qreal devicePixelRatio);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    int partAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint position) const override;
    QRect overlayRect(const QStyleOptionViewItem& option, const QModelIndex& index, int part) const override;
    void paintOverlay(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                      int part) const override;

private:
    void paintHeading(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintFolder(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintCreate(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintThumbnail(QPainter* painter, const QRect& box, const QModelIndex& index) const;
    void paintName(QPainter* painter, const QRect& tile, const QModelIndex& index) const;
    void paintFocusAndRing(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    static QList<BundleTag> tagsOf(const QModelIndex& index);

    TilePictureRequests* m_pictures = nullptr;
    mutable QCache<QString, QStaticText> m_names;
};
