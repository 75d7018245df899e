#include "presentation/views/bundles/preview_picture_view.h"

#include "presentation/common_widgets/authorized_image.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
const QColor boxGrey = AppColors::paleGrey;
constexpr int kNameHeight = 26;
constexpr int kMissingSide = 64;
} // namespace

PreviewPictureView::PreviewPictureView(PictureEntity picture, QMargins insets, QWidget* parent)
    : QWidget(parent), m_picture(std::move(picture)), m_insets(insets) {
    setObjectName(QStringLiteral("previewPicture"));
    m_image = new AuthorizedImage(m_picture.imageUrl, ImageFit::contain, ImageQuality::high, this);
    // The image widget only fetches and decodes; this page draws the picture turned and zoomed.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_image->installEventFilter(this);
    connect(m_image, &AuthorizedImage::stateChanged, this, [this] { update(); });

    m_name = new QLabel(m_picture.name, this);
    m_name->setObjectName(QStringLiteral("previewPictureName"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setTextFormat(Qt::PlainText);
    TextStyles::apply(m_name, TextStyles::avenir16().bold());
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    relayout();
}

void PreviewPictureView::setQuarterTurns(int quarterTurns) {
    m_quarterTurns = ((quarterTurns % 4) + 4) % 4;
    update();
}

void PreviewPictureView::setZoom(qreal zoom) {
    const qreal clamped = std::clamp(zoom, minZoom, maxZoom);
    if (clamped == m_zoom)
        return;
    m_zoom = clamped;
    setPan(m_pan); // a smaller picture has less room to move
    updateCursor();
    update();
}

void PreviewPictureView::setPan(QPointF pan) {
    // The picture may move until its edge reaches the box's edge, never further.
    const qreal room = std::max(0.0, (m_box.width() * m_zoom - m_box.width()) / 2.0);
    m_pan = QPointF(std::clamp(pan.x(), -room, room), std::clamp(pan.y(), -room, room));
    update();
}

void PreviewPictureView::updateCursor() {
    if (m_zoom > 1.0)
        setCursor(m_dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    else
        unsetCursor();
}

void PreviewPictureView::relayout() {
    const QRect room = rect().marginsRemoved(m_insets);
    const int side = std::max(0, std::min(room.width(), room.height() - kNameHeight - nameGap));
    m_box = QRect(room.left() + (room.width() - side) / 2, room.top(), side, side);
    m_image->setGeometry(m_box);
    m_name->setGeometry(room.left(), m_box.bottom() + 1 + nameGap, room.width(), kNameHeight);
    setPan(m_pan);
}

void PreviewPictureView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

bool PreviewPictureView::eventFilter(QObject* watched, QEvent* event) {
    // The image widget's own square drawing would cover the rounded, turned one below it.
    if (watched == m_image && event->type() == QEvent::Paint)
        return true;
    return QWidget::eventFilter(watched, event);
}

void PreviewPictureView::paintEvent(QPaintEvent*) {
    if (m_box.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(m_box), cornerRadius, cornerRadius);
    painter.setClipPath(clip);
    painter.fillRect(m_box, boxGrey);

    const QImage picture = m_image->image();
    const bool loaded = m_image->state() == AuthorizedImage::State::loaded && !picture.isNull();
    if (!loaded && m_image->state() != AuthorizedImage::State::failed)
        return; // the image widget's spinner shows on the grey box
    // The picture, or the sign for a missing one, turned and zoomed alike.
    painter.translate(QRectF(m_box).center() + m_pan);
    painter.rotate(90.0 * m_quarterTurns);
    painter.scale(m_zoom, m_zoom);
    if (loaded) {
        const QSizeF shown = QSizeF(picture.size()).scaled(QSizeF(m_box.size()), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF(-shown.width() / 2, -shown.height() / 2), shown), picture);
    } else {
        AppSvg::noImagePlaceholder().paint(painter, QRectF(-kMissingSide / 2.0, -kMissingSide / 2.0, kMissingSide, kMissingSide));
    }
}

void PreviewPictureView::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y();
    if (steps == 0) {
        event->ignore();
        return;
    }
    setZoom(m_zoom * std::pow(zoomStep, steps / 120.0));
    event->accept();
}

void PreviewPictureView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_zoom <= 1.0 || !m_box.contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_dragFrom = event->position();
    updateCursor();
    event->accept();
}

void PreviewPictureView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF now = event->position();
    setPan(m_pan + (now - m_dragFrom));
    m_dragFrom = now;
    event->accept();
}

void PreviewPictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    updateCursor();
    event->accept();
}
