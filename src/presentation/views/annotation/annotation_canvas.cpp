#include "presentation/views/annotation/annotation_canvas.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/views/annotation/controller.h"
#include "presentation/views/annotation/draw_image.h"
#include "presentation/views/annotation/gestures.h"
#include "presentation/views/annotation/shape_geometry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace {
const QColor panelColor = AppColors::groundGrey;
const QColor selectionColor = QColor::fromRgba(0xFF2196F3);
constexpr int panelRadius = 12;
} // namespace

AnnotationCanvas::AnnotationCanvas(annotation::Controller& controller, QWidget* parent)
    : QAbstractScrollArea(parent), m_controller(controller) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    connect(&m_controller, &annotation::Controller::changed, viewport(), qOverload<>(&QWidget::update));
}

AnnotationCanvas::~AnnotationCanvas() = default;

void AnnotationCanvas::setPicture(annotation::DrawImage* drawImage, bool zoomable) {
    m_drawImage = drawImage;
    m_zoomable = zoomable;
    m_zoom = 1.0;
    m_gestures =
        drawImage ? std::make_unique<annotation::Gestures>(m_controller, QSizeF(drawImage->size())) : nullptr;
    m_viewRevision = ~quint64(0);
    updateScrollBars();
    viewport()->update();
}

double AnnotationCanvas::fitScale() const {
    if (!m_drawImage || m_drawImage->size().isEmpty())
        return 1.0;
    // The panel's own size, whatever the scroll bars take, so that showing them cannot change
    // the scale they were shown for.
    const QSize panel = contentsRect().size();
    const QSize picture = m_drawImage->size();
    return std::max(
        1e-3, std::min(double(panel.width()) / picture.width(), double(panel.height()) / picture.height()));
}

void AnnotationCanvas::setZoom(double zoom, std::optional<QPointF> viewAnchor) {
    if (!m_zoomable || !m_drawImage)
        return;
    zoom = std::clamp(zoom, minZoom, maxZoom);
    const QPointF anchor = viewAnchor.value_or(QPointF(0, 0));
    const QPointF picturePoint = toPicture(anchor);
    m_zoom = zoom;
    updateScrollBars();
    const QPointF shown = picturePoint * displayScale();
    setPan((shown - anchor).toPoint());
    viewport()->update();
    emit zoomChanged(m_zoom);
}

QPoint AnnotationCanvas::pan() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void AnnotationCanvas::setPan(QPoint pan) {
    horizontalScrollBar()->setValue(pan.x());
    verticalScrollBar()->setValue(pan.y());
    viewport()->update();
}

QPointF AnnotationCanvas::toPicture(QPointF viewPoint) const {
    return (viewPoint + QPointF(pan())) / displayScale();
}

QPointF AnnotationCanvas::toView(QPointF picturePoint) const {
    return picturePoint * displayScale() - QPointF(pan());
}

void AnnotationCanvas::updateScrollBars() {
    QSize shown(0, 0);
    if (m_drawImage) {
        // Rounded down: a part of a pixel more than the panel must not bring up scroll bars.
        const QSizeF exact = QSizeF(m_drawImage->size()) * displayScale();
        shown = QSize(int(std::floor(exact.width() + 1e-6)), int(std::floor(exact.height() + 1e-6)));
    }
    // The viewport as it will be once the needed scroll bars show (Qt shows them later), so
    // that a pan set right after a zoom is not cut short.
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    QSize viewportSize = contentsRect().size();
    const bool needsHorizontal = shown.width() > viewportSize.width();
    const bool needsVertical = shown.height() > viewportSize.height() - (needsHorizontal ? extent : 0);
    if (needsVertical)
        viewportSize.rwidth() -= extent;
    if (needsHorizontal || shown.width() > viewportSize.width())
        viewportSize.rheight() -= extent;
    horizontalScrollBar()->setRange(0, std::max(0, shown.width() - viewportSize.width()));
    verticalScrollBar()->setRange(0, std::max(0, shown.height() - viewportSize.height()));
    horizontalScrollBar()->setPageStep(viewportSize.width());
    verticalScrollBar()->setPageStep(viewportSize.height());
    horizontalScrollBar()->setSingleStep(40);
    verticalScrollBar()->setSingleStep(40);
}

void AnnotationCanvas::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

const QImage& AnnotationCanvas::viewImage() {
    const QImage& composed = m_drawImage->composed();
    const QSize target = (QSizeF(composed.size()) * displayScale()).toSize();
    if (m_viewRevision != m_drawImage->composedVersion() || m_viewImage.size() != target) {
        m_viewImage = composed.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_viewRevision = m_drawImage->composedVersion();
    }
    return m_viewImage;
}

void AnnotationCanvas::paintFrame(QPainter& painter, const QRect& exposed) {
    painter.setClipRect(exposed);
    painter.fillRect(exposed, palette().color(QPalette::Window));
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(viewport()->rect()), panelRadius, panelRadius);
    painter.fillPath(panel, panelColor);
    if (!m_drawImage)
        return;
    painter.setClipPath(panel, Qt::IntersectClip);
    const double scale = displayScale();
    if (scale < 1.0) {
        painter.drawImage(QPointF(-pan()), viewImage());
    } else {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(-QPointF(pan()));
        painter.scale(scale, scale);
        painter.drawImage(QPointF(0, 0), m_drawImage->composed());
        painter.restore();
    }
    painter.save();
    painter.translate(-QPointF(pan()));
    painter.scale(scale, scale);
    m_drawImage->paintLive(painter);
    annotation::DrawImage::paintPreview(painter, m_controller);
    painter.restore();
    paintSelection(painter);
}

void AnnotationCanvas::paintSelection(QPainter& painter) {
    const std::optional<int> selected = m_controller.selectedIndex();
    if (!selected || m_controller.mode() != annotation::PaintMode::select)
        return;
    const annotation::PaintInfo& entry = m_controller.paintHistory().at(*selected);
    const QRectF bounds = annotation::ShapeGeometry::bounds(entry, QSizeF(m_drawImage->size()));
    QPen dashed(selectionColor, 1.5, Qt::DashLine);
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(toView(bounds.topLeft()), toView(bounds.bottomRight())).adjusted(-3, -3, 3, 3));
    painter.setPen(QPen(selectionColor, 1.5));
    painter.setBrush(Qt::white);
    for (const annotation::ShapeGeometry::Handle& handle : annotation::ShapeGeometry::handles(entry)) {
        const QPointF centre = toView(handle.position);
        painter.drawRect(
            QRectF(centre.x() - handleSize / 2.0, centre.y() - handleSize / 2.0, handleSize, handleSize));
    }
}

void AnnotationCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    paintFrame(painter, event->rect());
}

void AnnotationCanvas::mousePressEvent(QMouseEvent* event) {
    if (!m_drawImage)
        return;
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && m_spaceHeld)) {
        m_panFrom = event->position().toPoint();
        m_panStart = pan();
        updateCursor();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_gestures->press(toPicture(event->position()), pickTolerance / displayScale());
}

void AnnotationCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!m_drawImage)
        return;
    if (m_panFrom) {
        setPan(m_panStart - (event->position().toPoint() - *m_panFrom));
        return;
    }
    if (event->buttons() & Qt::LeftButton)
        m_gestures->move(toPicture(event->position()));
}

void AnnotationCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_drawImage)
        return;
    if (m_panFrom && (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton)) {
        m_panFrom.reset();
        updateCursor();
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_gestures->release();
}

void AnnotationCanvas::wheelEvent(QWheelEvent* event) {
    if (m_zoomable && (event->modifiers() & Qt::ControlModifier)) {
        const double steps = event->angleDelta().y() / 120.0;
        setZoom(m_zoom * std::pow(1.15, steps), event->position());
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void AnnotationCanvas::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        m_spaceHeld = true;
        updateCursor();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void AnnotationCanvas::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        m_spaceHeld = false;
        updateCursor();
        event->accept();
        return;
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

void AnnotationCanvas::focusOutEvent(QFocusEvent* event) {
    m_spaceHeld = false;
    updateCursor();
    QAbstractScrollArea::focusOutEvent(event);
}

void AnnotationCanvas::updateCursor() {
    if (m_panFrom)
        viewport()->setCursor(Qt::ClosedHandCursor);
    else if (m_spaceHeld)
        viewport()->setCursor(Qt::OpenHandCursor);
    else
        viewport()->setCursor(Qt::CrossCursor);
}

bool AnnotationCanvas::cancelInteraction() {
    if (m_panFrom) {
        setPan(m_panStart);
        m_panFrom.reset();
        updateCursor();
        return true;
    }
    return m_gestures && m_gestures->cancel();
}
