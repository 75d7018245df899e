#include "presentation/views/annotation/color_swatch_button.h"

#include "presentation/constants/app_constants/app_colors.h"

#include <QPainter>

ColorSwatchButton::ColorSwatchButton(const QColor& color, QWidget* parent)
    : QAbstractButton(parent), m_color(color) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(color.name(QColor::HexRgb).toUpper());
    setAccessibleName(color.name(QColor::HexRgb).toUpper());
}

void ColorSwatchButton::setCurrent(bool current) {
    m_current = current;
    update();
}

void ColorSwatchButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (m_current) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 178));
        painter.drawEllipse(centre, currentRadius + 2, currentRadius + 2);
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(m_color);
        painter.drawEllipse(centre, currentRadius, currentRadius);
    } else {
        painter.setPen(QPen(AppColors::lightGrey, 1.5));
        painter.setBrush(m_color);
        painter.drawEllipse(centre, radius, radius);
    }
    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgba(0xFF2196F3), 2, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, currentRadius + 2.5, currentRadius + 2.5);
    }
}
