#include "presentation/common_widgets/picture_placeholder.h"

#include <QPainter>
#include <algorithm>
#include <iterator>

void PicturePlaceholder::paintMissingSign(QPainter& painter, const QRectF& box) {
    const qreal side = std::clamp(std::min(box.width(), box.height()) * 0.45, 12.0, 48.0);
    const qreal stroke = std::max(1.5, side / 16);
    QRectF frame(0, 0, side, side * 0.8);
    frame.moveCenter(box.center());

    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(sign, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawRoundedRect(frame, stroke * 1.5, stroke * 1.5);
    const qreal w = frame.width();
    const qreal h = frame.height();
    const QPointF origin = frame.topLeft();
    const QPointF hills[] = {origin + QPointF(w * 0.12, h * 0.82), origin + QPointF(w * 0.38, h * 0.48),
                             origin + QPointF(w * 0.56, h * 0.68), origin + QPointF(w * 0.70, h * 0.56),
                             origin + QPointF(w * 0.88, h * 0.82)};
    painter.drawPolyline(hills, std::size(hills));
    painter.drawEllipse(origin + QPointF(w * 0.72, h * 0.28), w * 0.08, w * 0.08);

    // The cut: a gap in the background colour under a grey line.
    const QLineF cut(frame.topLeft() + QPointF(-stroke, -stroke),
                     frame.bottomRight() + QPointF(stroke, stroke));
    painter.setPen(QPen(ground, stroke * 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(cut);
    painter.setPen(QPen(sign, stroke, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(cut);
    painter.restore();
}

void PicturePlaceholder::paintRing(QPainter& painter, const QRectF& box, const QColor& colour, qreal angle) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = std::max(2.0, box.width() / 10.0);
    const QRectF ring = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::RoundCap));
    // Angles in sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(ring, int(-angle * 16), 270 * 16);
    painter.restore();
}
