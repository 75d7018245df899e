#include "presentation/common_widgets/tile_grid/tile_grid_delegate.h"

#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/tile_grid/tile_grid_view.h"
#include "presentation/constants/app_constants/svg_picture.h"
#include "presentation/constants/app_constants/text_styles.h"

#include <QPainter>
#include <QPainterPath>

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

void TileGridDelegate::paintRoundIcon(QPainter* painter, const QRect& circle, const QColor& ground,
                                      const SvgPicture& icon, int margin, bool highlighted) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ground);
    painter->drawEllipse(QRectF(circle));
    if (highlighted) {
        painter->setBrush(RoundIconWidget::hoverHighlight);
        painter->drawEllipse(QRectF(circle));
    }
    icon.paint(*painter, QRectF(circle).adjusted(margin, margin, -margin, -margin));
    painter->restore();
}

bool TileGridDelegate::inCircle(const QRect& circle, QPoint position) {
    const QPointF offset = QPointF(position) - QRectF(circle).center();
    return offset.x() * offset.x() + offset.y() * offset.y() <= circle.width() * circle.width() / 4.0;
}

QImage TileGridDelegate::roundedPicture(QImage decoded, QSize pixels, qreal devicePixelRatio, qreal radius) {
    QImage shaped(pixels, QImage::Format_ARGB32_Premultiplied);
    shaped.fill(Qt::transparent);
    QPainter painter(&shaped);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(QPointF(0, 0), QSizeF(pixels));
    QPainterPath rounded;
    rounded.addRoundedRect(box, radius * devicePixelRatio, radius * devicePixelRatio);
    painter.setClipPath(rounded);
    QRectF target(QPointF(), QSizeF(decoded.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding));
    target.moveCenter(box.center());
    painter.drawImage(target, decoded);
    painter.end();
    shaped.setDevicePixelRatio(devicePixelRatio);
    return shaped;
}

void TileGridDelegate::paintPill(QPainter* painter, const QRect& pill, const QColor& ground, const QString& text) {
    const TextStyle& style = TextStyles::avenir14();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ground);
    painter->drawRoundedRect(QRectF(pill), pill.height() / 2.0, pill.height() / 2.0);
    painter->setFont(style.font);
    painter->setPen(Qt::white);
    painter->drawText(pill, Qt::AlignCenter, text);
    painter->restore();
}
