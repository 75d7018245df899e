#include "presentation/common_widgets/progress_spinner_widget.h"

#include <QPainter>

ProgressSpinnerWidget::ProgressSpinnerWidget(QColor color, int diameter, QWidget* parent)
    : QWidget(parent), m_color(std::move(color)), m_diameter(diameter) {
    setObjectName(QStringLiteral("progressSpinner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(diameter, diameter);
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(360.0);
    m_turn.setDuration(1000);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toReal();
        update();
    });
}

void ProgressSpinnerWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_turn.start();
}

void ProgressSpinnerWidget::hideEvent(QHideEvent* event) {
    m_turn.stop();
    QWidget::hideEvent(event);
}

void ProgressSpinnerWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = std::max(2.0, m_diameter / 10.0);
    const QRectF ring = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    painter.setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap));
    // Angles in sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(ring, int(-m_angle * 16), 270 * 16);
}
