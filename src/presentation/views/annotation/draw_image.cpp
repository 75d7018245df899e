#include "presentation/views/annotation/draw_image.h"

#include "presentation/views/annotation/controller.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace annotation {

namespace {
// Free-hand lines are round at both ends and where segments meet. Rectangles, circles and
// arrows end flat (a square cap would push a thick arrow's shaft past its tip) and keep sharp
// corners (Qt's default bevel would cut them).
QPen styled(QPen pen, PaintMode mode) {
    if (mode == PaintMode::freeStyle) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    } else {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    }
    return pen;
}

QPen entryPen(const PaintInfo& entry) {
    return styled(QPen(entry.color, entry.strokeWidth), entry.mode);
}

void preparePainter(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setBrush(Qt::NoBrush);
}

void paintShape(QPainter& painter, PaintMode mode, QPointF p0, QPointF p1, const QPen& pen) {
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (mode) {
    case PaintMode::rect:
        painter.drawRect(QRectF(p0, p1).normalized());
        break;
    case PaintMode::circle:
        painter.drawEllipse(DrawImage::circleBounds(p0, p1));
        break;
    case PaintMode::arrow:
        DrawImage::paintArrow(painter, p0, p1, pen);
        break;
    default:
        break;
    }
}
} // namespace

DrawImage::DrawImage(QImage picture, const Controller& controller)
    : m_picture(std::move(picture)), m_controller(controller) {}

const QImage& DrawImage::composed() {
    const QList<PaintInfo>& history = m_controller.paintHistory();
    const std::optional<int> without = m_controller.liveEditIndex();
    const bool onlyAppended = m_composedCount >= 0 && m_composedPrefix == m_controller.prefixRevision() &&
                              m_composedWithout == without && history.size() >= m_composedCount;
    if (!onlyAppended) {
        m_composed = m_picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_composedCount = 0;
        m_composedPrefix = m_controller.prefixRevision();
        m_composedWithout = without;
        ++m_composedVersion;
    }
    if (m_composedCount < history.size()) {
        QPainter painter(&m_composed);
        preparePainter(painter);
        for (qsizetype i = m_composedCount; i < history.size(); ++i) {
            if (i != without)
                paintEntry(painter, history.at(i), m_composed.size());
        }
        m_composedCount = history.size();
        ++m_composedVersion;
    }
    return m_composed;
}

void DrawImage::paint(QPainter& painter) {
    painter.drawImage(QPointF(0, 0), composed());
    preparePainter(painter);
    paintLive(painter);
    paintPreview(painter, m_controller);
}

void DrawImage::paintLive(QPainter& painter) const {
    if (const std::optional<int> live = m_controller.liveEditIndex())
        paintEntry(painter, m_controller.paintHistory().at(*live), m_picture.size());
}

QImage DrawImage::finished() {
    if (m_controller.isLiveEditing())
        return paintDirect(m_picture, m_controller.paintHistory());
    return composed();
}

QImage DrawImage::paintDirect(const QImage& picture, const QList<PaintInfo>& history) {
    QImage canvas = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    preparePainter(painter);
    for (const PaintInfo& entry : history)
        paintEntry(painter, entry, canvas.size());
    return canvas;
}

void DrawImage::paintEntry(QPainter& painter, const PaintInfo& entry, QSizeF canvas) {
    const QPen pen = entryPen(entry);
    switch (entry.mode) {
    case PaintMode::freeStyle:
        paintStrokes(painter, entry.offsets, pen);
        return;
    case PaintMode::rect:
    case PaintMode::circle:
    case PaintMode::arrow:
        if (entry.offsets.size() >= 2 && entry.offsets.at(0) && entry.offsets.at(1))
            paintShape(painter, entry.mode, *entry.offsets.at(0), *entry.offsets.at(1), pen);
        return;
    case PaintMode::text: {
        // Laid out across the canvas width and centred on the anchor, so the lines break
        // exactly where they were measured.
        const QRectF box = textBox(entry, canvas);
        const QRectF lines(box.center().x() - canvas.width() / 2, box.top(), canvas.width(), box.height());
        painter.setFont(textFont(entry.strokeWidth));
        painter.setPen(entry.color);
        painter.drawText(lines, textFlags, entry.text);
        return;
    }
    case PaintMode::select:
        return;
    }
}

void DrawImage::paintPreview(QPainter& painter, const Controller& controller) {
    if (!controller.inProgress())
        return;
    const QPen pen = styled(controller.brush(), controller.mode());
    if (controller.mode() == PaintMode::freeStyle) {
        paintStrokes(painter, controller.offsets(), pen);
        return;
    }
    if (controller.start() && controller.end())
        paintShape(painter, controller.mode(), *controller.start(), *controller.end(), pen);
}

void DrawImage::paintStrokes(QPainter& painter, const QList<std::optional<QPointF>>& points,
                             const QPen& pen) {
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (qsizetype j = 0; j + 1 < points.size(); ++j) {
        const std::optional<QPointF>& from = points.at(j);
        const std::optional<QPointF>& to = points.at(j + 1);
        if (!from)
            continue;
        if (to) {
            painter.drawLine(*from, *to);
        } else {
            // A stroke of one point: a round dot as wide as the stroke.
            painter.drawPoint(*from);
        }
    }
}

QRectF DrawImage::circleBounds(QPointF start, QPointF end) {
    const double radius = std::hypot(start.x() - end.x(), start.y() - end.y());
    return QRectF(end.x() - radius, end.y() - radius, 2 * radius, 2 * radius);
}

QPolygonF DrawImage::arrowHead(double strokeWidth) {
    const double k = strokeWidth / 15.0;
    return QPolygonF({QPointF(0, 0), QPointF(-15 * k, 10 * k), QPointF(-15 * k, -10 * k), QPointF(0, 0)});
}

void DrawImage::paintArrow(QPainter& painter, QPointF a, QPointF b, const QPen& pen) {
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(a, b);
    // The head has the shaft's colour and width, and its joins.
    QPen head(pen.color(), pen.widthF());
    head.setCapStyle(pen.capStyle());
    head.setJoinStyle(pen.joinStyle());
    head.setMiterLimit(pen.miterLimit());
    painter.save();
    painter.setPen(head);
    painter.translate(b);
    painter.rotate(qRadiansToDegrees(std::atan2(b.y() - a.y(), b.x() - a.x())));
    QPainterPath path;
    path.addPolygon(arrowHead(pen.widthF()));
    path.closeSubpath();
    painter.drawPath(path);
    painter.restore();
}

QFont DrawImage::textFont(double strokeWidth) {
    QFont font;
    font.setPixelSize(qMax(1, qRound(6 * strokeWidth)));
    font.setWeight(QFont::Bold);
    return font;
}

QPointF DrawImage::textTopLeft(QSizeF laidOut, QPointF anchor) {
    return {anchor.x() - laidOut.width() / 2, anchor.y() - std::ceil(laidOut.height()) / 2};
}

QRectF DrawImage::textBox(const PaintInfo& entry, QSizeF canvas) {
    const QFontMetricsF metrics(textFont(entry.strokeWidth));
    const QSizeF laidOut =
        metrics.boundingRect(QRectF(0, 0, canvas.width(), 1e9), textFlags, entry.text).size();
    const QPointF anchor = (!entry.offsets.isEmpty() && entry.offsets.first())
                               ? *entry.offsets.first()
                               : QPointF(canvas.width() / 2, canvas.height() / 2);
    return {textTopLeft(laidOut, anchor), laidOut};
}

} // namespace annotation
