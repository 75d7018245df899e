#include "presentation/views/auth/strike_line_painter.h"

#include "presentation/constants/app_constants/app_colors.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

void StrikeLinePainter::paint(QPainter& painter, const QSizeF& size, qreal progress) const {
    QPainterPath path(startPoint(size));
    path.lineTo(endPoint(size, progress));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 4));
    painter.drawPath(path);
    painter.setPen(QPen(AppColors::midGrey, 2));
    painter.drawPath(path);
    painter.restore();
}
