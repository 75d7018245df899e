#include "presentation/views/bundles/picture_tile_delegate.h"

#include "presentation/common_widgets/picture_placeholder.h"
#include "presentation/common_widgets/tile_grid/tile_grid_view.h"
#include "presentation/common_widgets/tile_grid/tile_picture_requests.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/bundle_tag_widget.h"
#include "presentation/views/bundles/picture_tile_painter.h"
#include "presentation/views/bundles/picture_tile_roles.h"
#include "presentation/views/bundles/selection_mark_widget.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
const QColor kHighlight = QColor::fromRgba(0xFFFF8A00);
const QColor kFocusOutline = AppColors::darkGrey;
const QColor kVeil = QColor::fromRgba(0x1A000000);
constexpr int kCloseInset = 4;
constexpr int kCloseMargin = 6;
constexpr int kTagMargin = 6;
constexpr int kMarkInset = 6;
constexpr int kSpinnerDiameter = 20;
} // namespace

PictureTileDelegate::PictureTileDelegate(QObject* parent) : TileGridDelegate(parent) {}

QRect PictureTileDelegate::pictureRect(const QRect& tile) {
    return QRect(tile.left() + (tileSize.width() - pictureSize.width()) / 2, tile.top() + highlightWidth,
                 pictureSize.width(), pictureSize.height());
}

QRect PictureTileDelegate::closeRect(const QRect& tile) {
    const QRect picture = pictureRect(tile);
    return QRect(picture.right() + 1 - closeButtonSize - kCloseInset, picture.top() + kCloseInset, closeButtonSize,
                 closeButtonSize);
}

QRect PictureTileDelegate::markRect(const QRect& tile) {
    const QRect picture = pictureRect(tile);
    const int diameter = SelectionMarkWidget::diameter;
    return QRect(picture.right() + 1 - diameter - kMarkInset, picture.top() + kMarkInset, diameter, diameter);
}

QRect PictureTileDelegate::tagRect(const QRect& tile, const PictureTag& tag) {
    const QRect picture = pictureRect(tile);
    const int diameter = tag.look().diameter;
    return QRect(picture.left() + tag.left, picture.top() + PictureTag::top, diameter, diameter);
}

QRect PictureTileDelegate::pillRect(const QRect& tile, const PictureTag& tag) {
    const QFontMetrics metrics(TextStyles::avenir14().font);
    const int width = metrics.horizontalAdvance(translate(tag.look().textKey)) + 2 * BundleTagWidget::pillPadding;
    const QRect anchor = tagRect(tile, tag);
    // Its left end on the tag's, unfolding to the right, away from the tile's left edge.
    return QRect(anchor.left(), anchor.center().y() - BundleTagWidget::pillHeight / 2, width,
                 BundleTagWidget::pillHeight);
}

QImage PictureTileDelegate::roundedPicture(QImage decoded, QSize pixels, qreal devicePixelRatio) {
    return TileGridDelegate::roundedPicture(std::move(decoded), pixels, devicePixelRatio,
                                            PictureTilePainter::pictureRadius);
}

QList<PictureTag> PictureTileDelegate::tagsOf(const QModelIndex& index) {
    return index.data(PictureTileRoles::tags).value<QList<PictureTag>>();
}

QSize PictureTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return tileSize;
}

void PictureTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QRect tile = option.rect;
    const QRect picture = pictureRect(tile);
    const TileGridView* view = viewOf(option);
    const int part = view && view->hoveredIndex() == index ? view->hoveredPart() : nothing;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintPicture(painter, picture, index);
    if (index.data(PictureTileRoles::archived).toBool())
        painter->fillPath(PictureTilePainter::pictureArea(picture), kVeil);
    // The tags stay above the veil.
    const QList<PictureTag> tags = tagsOf(index);
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const BundleTagWidget::Look look = tags[i].look();
        paintRoundIcon(painter, tagRect(tile, tags[i]), look.color, look.icon, kTagMargin,
                       part == firstTagPart + i);
    }
    if (index.data(PictureTileRoles::mayArchive).toBool())
        paintRoundIcon(painter, closeRect(tile), Qt::white, AppSvg::xIcon(), kCloseMargin, part == closePart);
    if (index.data(PictureTileRoles::showsMark).toBool())
        SelectionMarkWidget::paintMark(*painter, QRectF(markRect(tile)), index.data(PictureTileRoles::marked).toBool());
    painter->translate(tile.topLeft());
    PictureTilePainter::paintName(*painter, index.data(Qt::DisplayRole).toString(),
                                  picture.bottom() + 1 - tile.top(), tile.width());
    painter->restore();
    paintFrame(painter, option, index);
}

void PictureTileDelegate::paintPicture(QPainter* painter, const QRect& box, const QModelIndex& index) const {
    const QImage image = m_pictures ? m_pictures->picture(index) : QImage();
    if (!image.isNull()) {
        painter->drawImage(box.topLeft(), image);
        return;
    }
    painter->fillPath(PictureTilePainter::pictureArea(box), PicturePlaceholder::ground);
    const TilePictureRequests::State state =
        m_pictures ? m_pictures->state(index) : TilePictureRequests::State::failed;
    if (state == TilePictureRequests::State::failed || state == TilePictureRequests::State::none) {
        PicturePlaceholder::paintMissingSign(*painter, QRectF(box));
        return;
    }
    QRectF ring(0, 0, kSpinnerDiameter, kSpinnerDiameter);
    ring.moveCenter(QRectF(box).center());
    PicturePlaceholder::paintRing(*painter, ring, PicturePlaceholder::sign, m_pictures ? m_pictures->ringAngle() : 0);
    if (m_pictures)
        m_pictures->ringPainted();
}

void PictureTileDelegate::paintFrame(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const QRect picture = pictureRect(option.rect);
    const TileGridView* view = viewOf(option);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (view && view->isOpening(index)) {
        QRectF ring(0, 0, ringDiameter, ringDiameter);
        ring.moveCenter(QRectF(picture).center());
        PicturePlaceholder::paintRing(*painter, ring, Qt::white, view->openingAngle());
    }
    const qreal outset = highlightWidth / 2.0;
    const QRectF around = QRectF(picture).adjusted(-outset, -outset, outset, outset);
    const qreal radius = PictureTilePainter::pictureRadius + outset;
    painter->setBrush(Qt::NoBrush);
    if (index.data(PictureTileRoles::marked).toBool()) {
        painter->setPen(QPen(kHighlight, highlightWidth));
        painter->drawRoundedRect(around, radius, radius);
    } else if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(kFocusOutline, 1.5, Qt::DashLine));
        painter->drawRoundedRect(around, radius, radius);
    }
    painter->restore();
}

int PictureTileDelegate::partAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint position) const {
    const QRect tile = option.rect;
    const QList<PictureTag> tags = tagsOf(index);
    // An unfolded text belongs to its tag, also where it reaches beyond the circle.
    const TileGridView* view = viewOf(option);
    if (view && view->hoveredIndex() == index) {
        const int tag = view->hoveredPart() - firstTagPart;
        if (tag >= 0 && tag < tags.size() && pillRect(tile, tags[tag]).contains(position))
            return view->hoveredPart();
    }
    if (!tile.contains(position))
        return nothing;
    if (index.data(PictureTileRoles::mayArchive).toBool() && inCircle(closeRect(tile), position))
        return closePart;
    if (index.data(PictureTileRoles::showsMark).toBool() && inCircle(markRect(tile), position))
        return markPart;
    for (qsizetype i = 0; i < tags.size(); ++i)
        if (inCircle(tagRect(tile, tags[i]), position))
            return firstTagPart + int(i);
    return body;
}

QRect PictureTileDelegate::overlayRect(const QStyleOptionViewItem& option, const QModelIndex& index, int part) const {
    const QList<PictureTag> tags = tagsOf(index);
    const int tag = part - firstTagPart;
    if (tag < 0 || tag >= tags.size())
        return {};
    return pillRect(option.rect, tags[tag]);
}

void PictureTileDelegate::paintOverlay(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index, int part) const {
    const QList<PictureTag> tags = tagsOf(index);
    const int tag = part - firstTagPart;
    if (tag < 0 || tag >= tags.size())
        return;
    const BundleTagWidget::Look look = tags[tag].look();
    paintPill(painter, pillRect(option.rect, tags[tag]), look.color, translate(look.textKey));
}
