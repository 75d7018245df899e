#include "presentation/views/bundles/folder_tile_delegate.h"

#include "presentation/common_widgets/picture_placeholder.h"
#include "presentation/common_widgets/tile_grid/tile_grid_view.h"
#include "presentation/common_widgets/tile_grid/tile_picture_requests.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/views/bundles/folder_tile_roles.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kCloseMargin = 6;
constexpr int kTagMargin = 6;
constexpr int kPlusMargin = 8;
constexpr int kCaptionGap = 6;
constexpr int kCaptionHeight = 20;
constexpr int kSpinnerDiameter = 20;
constexpr qreal kFocusWidth = 2;
constexpr qreal kFocusRadius = 10;
constexpr int kNameCacheSize = 2000;

bool isCreateTile(const QModelIndex& index) {
    return index.data(FolderTileRoles::kind).toInt() == int(FolderTileRoles::Kind::create);
}
} // namespace

FolderTileDelegate::FolderTileDelegate(QObject* parent) : TileGridDelegate(parent), m_names(kNameCacheSize) {}

QRect FolderTileDelegate::folderRect(const QRect& tile) {
    return QRect(tile.topLeft() + QPoint((tileWidth - folderSize.width()) / 2, 0), folderSize);
}

QRect FolderTileDelegate::thumbnailRect(const QRect& tile) {
    return QRect(folderRect(tile).topLeft() + thumbnailOffset, thumbnailSize);
}

QRect FolderTileDelegate::closeRect(const QRect& tile) {
    return QRect(folderRect(tile).topLeft(), QSize(closeButtonSize, closeButtonSize));
}

QRect FolderTileDelegate::tagRect(const QRect& tile, const BundleTag& tag) {
    const QRect folder = folderRect(tile);
    return QRect(folder.right() + 1 - tag.right - BundleTag::diameter, folder.top() + BundleTag::top,
                 BundleTag::diameter, BundleTag::diameter);
}

QRect FolderTileDelegate::nameRect(const QRect& tile) {
    return QRect(tile.left(), folderRect(tile).bottom() + 1 + nameGap, tileWidth, nameHeight);
}

QRect FolderTileDelegate::pillRect(const QRect& tile, const BundleTag& tag) {
    const QFontMetrics metrics(TextStyles::avenir14().font);
    const int width = metrics.horizontalAdvance(translate(tag.textKey())) + 2 * pillPadding;
    const QRect anchor = tagRect(tile, tag);
    // Its right end on the tag's, unfolding to the left over it.
    return QRect(anchor.right() + 1 - width, anchor.center().y() - pillHeight / 2, width, pillHeight);
}

QList<TextPiece> FolderTileDelegate::namePieces(const QString& name, const QString& searchText) {
    QList<TextPiece> pieces;
    AppController::showMatchedCharacters(name, pieces, searchText, !searchText.isEmpty());
    return pieces;
}

QString FolderTileDelegate::nameHtml(const QList<TextPiece>& pieces) {
    QString html;
    for (const TextPiece& piece : pieces) {
        const QString text = piece.text.toHtmlEscaped();
        html += piece.bold ? QStringLiteral("<span style=\"font-weight:700\">%1</span>").arg(text) : text;
    }
    return html;
}

QImage FolderTileDelegate::roundedThumbnail(QImage decoded, QSize pixels, qreal devicePixelRatio) {
    return roundedPicture(std::move(decoded), pixels, devicePixelRatio, thumbnailRadius);
}

QList<BundleTag> FolderTileDelegate::tagsOf(const QModelIndex& index) {
    return index.data(FolderTileRoles::tags).value<QList<BundleTag>>();
}

QSize FolderTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {tileWidth, tileHeight};
}

void FolderTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    if (index.data(TileRoles::heading).toBool())
        paintHeading(painter, option, index);
    else if (isCreateTile(index))
        paintCreate(painter, option, index);
    else
        paintFolder(painter, option, index);
}

void FolderTileDelegate::paintHeading(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const TextStyle& style = TextStyles::avenir24();
    painter->save();
    painter->setFont(style.font);
    painter->setPen(style.color);
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

void FolderTileDelegate::paintFolder(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const QRect tile = option.rect;
    const QRect folder = folderRect(tile);
    const TileGridView* view = viewOf(option);
    const bool hovered = view && view->hoveredIndex() == index;
    const int part = hovered ? view->hoveredPart() : nothing;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    AppSvg::folderBase().paint(*painter, folder);
    if (!index.data(TileRoles::picture).toString().isEmpty())
        paintThumbnail(painter, thumbnailRect(tile), index);
    // The front of the folder goes over the picture, as if it stood in the folder.
    AppSvg::folderOuterBase().paint(*painter, folder);
    const QList<BundleTag> tags = tagsOf(index);
    for (qsizetype i = 0; i < tags.size(); ++i)
        paintRoundIcon(painter, tagRect(tile, tags[i]), tags[i].color(), tags[i].icon(),
                       kTagMargin * BundleTag::diameter / BundleTag::diameter, part == firstTagPart + i);
    if (index.data(FolderTileRoles::mayDelete).toBool())
        paintRoundIcon(painter, closeRect(tile), Qt::white, AppSvg::xIcon(), kCloseMargin, part == closePart);
    paintName(painter, tile, index);
    painter->restore();
    paintFocusAndRing(painter, option, index);
}

void FolderTileDelegate::paintThumbnail(QPainter* painter, const QRect& box, const QModelIndex& index) const {
    const QImage picture = m_pictures ? m_pictures->picture(index) : QImage();
    if (!picture.isNull()) {
        painter->drawImage(box.topLeft(), picture);
        return;
    }
    const TilePictureRequests::State state =
        m_pictures ? m_pictures->state(index) : TilePictureRequests::State::failed;
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(box), thumbnailRadius, thumbnailRadius);
    painter->fillPath(rounded, PicturePlaceholder::ground);
    if (state == TilePictureRequests::State::failed) {
        PicturePlaceholder::paintMissingSign(*painter, QRectF(box));
        return;
    }
    QRectF ring(0, 0, kSpinnerDiameter, kSpinnerDiameter);
    ring.moveCenter(QRectF(box).center());
    PicturePlaceholder::paintRing(*painter, ring, PicturePlaceholder::sign, m_pictures ? m_pictures->ringAngle() : 0);
    if (m_pictures)
        m_pictures->ringPainted();
}

void FolderTileDelegate::paintName(QPainter* painter, const QRect& tile, const QModelIndex& index) const {
    const QString html =
        nameHtml(namePieces(index.data(Qt::DisplayRole).toString(), index.data(FolderTileRoles::searchText).toString()));
    const TextStyle& style = TextStyles::avenir14();
    QStaticText* text = m_names.object(html);
    if (!text) {
        text = new QStaticText;
        text->setTextFormat(Qt::RichText);
        text->setTextWidth(tileWidth);
        QTextOption layout(Qt::AlignHCenter | Qt::AlignTop);
        layout.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        text->setTextOption(layout);
        text->setText(html);
        text->prepare(QTransform(), style.font);
        m_names.insert(html, text);
    }
    const QRect box = nameRect(tile);
    painter->save();
    painter->setClipRect(box, Qt::IntersectClip);
    painter->setFont(style.font);
    painter->setPen(style.color);
    painter->drawStaticText(box.topLeft(), *text);
    painter->restore();
}

void FolderTileDelegate::paintCreate(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const QRect folder = folderRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    AppSvg::createFolder().paint(*painter, folder);
    const QRectF circle(folder.center().x() - plusDiameter / 2.0, folder.top() + plusTop, plusDiameter, plusDiameter);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    painter->drawEllipse(circle);
    AppSvg::plus(QColor(Qt::white))
        .paint(*painter, circle.adjusted(kPlusMargin, kPlusMargin, -kPlusMargin, -kPlusMargin));
    const TextStyle& style = TextStyles::avenir12();
    painter->setFont(style.font);
    painter->setPen(style.color);
    const QRect caption(folder.left(), folder.top() + plusTop + plusDiameter + kCaptionGap, folder.width(),
                        kCaptionHeight);
    painter->drawText(caption, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
    paintFocusAndRing(painter, option, index);
}

void FolderTileDelegate::paintFocusAndRing(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    const TileGridView* view = viewOf(option);
    if (view && view->isOpening(index)) {
        QRectF ring(0, 0, ringDiameter, ringDiameter);
        ring.moveCenter(QRectF(folderRect(option.rect)).center());
        PicturePlaceholder::paintRing(*painter, ring, Qt::white, view->openingAngle());
    }
    if (!(option.state & QStyle::State_HasFocus))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(AppColors::darkGrey, kFocusWidth, Qt::DashLine));
    painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), kFocusRadius, kFocusRadius);
    painter->restore();
}

int FolderTileDelegate::partAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint position) const {
    const QRect tile = option.rect;
    if (!tile.contains(position) || isCreateTile(index))
        return tile.contains(position) ? body : nothing;
    if (index.data(FolderTileRoles::mayDelete).toBool() && inCircle(closeRect(tile), position))
        return closePart;
    const QList<BundleTag> tags = tagsOf(index);
    for (qsizetype i = 0; i < tags.size(); ++i)
        if (inCircle(tagRect(tile, tags[i]), position))
            return firstTagPart + int(i);
    return body;
}

QRect FolderTileDelegate::overlayRect(const QStyleOptionViewItem& option, const QModelIndex& index, int part) const {
    const QList<BundleTag> tags = tagsOf(index);
    const int tag = part - firstTagPart;
    if (tag < 0 || tag >= tags.size())
        return {};
    return pillRect(option.rect, tags[tag]);
}

void FolderTileDelegate::paintOverlay(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                      int part) const {
    const QList<BundleTag> tags = tagsOf(index);
    const int tag = part - firstTagPart;
    if (tag < 0 || tag >= tags.size())
        return;
    paintPill(painter, pillRect(option.rect, tags[tag]), tags[tag].color(), translate(tags[tag].textKey()));
}
