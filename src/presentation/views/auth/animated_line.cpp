/*
 * Runs a progress value down once and repaints at each change, leaving the drawing itself to the
 * painter it owns.
 */
#include "presentation/views/auth/animated_line.h"

#include <QPainter>

AnimatedLine::AnimatedLine(std::unique_ptr<StrikeLinePainter> painter, QWidget* parent)
    : QWidget(parent), m_painter(std::move(painter)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation.setStartValue(1.0);
    m_animation.setEndValue(0.0);
    m_animation.setDuration(int(duration.count()));
    m_animation.setEasingCurve(QEasingCurve::Linear);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        update();
    });
}

void AnimatedLine::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again; the flag keeps the line as it is
    // then instead of replaying the animation.
    if (m_started)
        return;
    m_started = true;
    m_animation.start();
}

void AnimatedLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_painter->paint(painter, QSizeF(size()), m_progress);
}
