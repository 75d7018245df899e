#include "presentation/views/checklists/toggle_switch_widget.h"

#include "presentation/constants/app_constants/app_colors.h"

#include <QPainter>

const QColor ToggleSwitchWidget::onColor = Qt::black;
const QColor ToggleSwitchWidget::offColor = AppColors::lightGrey;
const QColor ToggleSwitchWidget::focusColor = AppColors::darkGrey;

namespace {
constexpr int kRing = 3;
} // namespace

ToggleSwitchWidget::ToggleSwitchWidget(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize ToggleSwitchWidget::sizeHint() const { return trackSize + QSize(2 * kRing, 2 * kRing); }

void ToggleSwitchWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(kRing, kRing, trackSize.width(), trackSize.height());
    const qreal radius = track.height() / 2;
    if (hasFocus()) {
        painter.setPen(QPen(focusColor, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? onColor : offColor);
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 2 * knobInset;
    const qreal x = isChecked() ? track.right() - knobInset - knob : track.left() + knobInset;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + knobInset, knob, knob));
}
