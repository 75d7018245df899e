#include "presentation/views/bundles/turning_icon_button.h"

#include <QPainter>
#include <QVariantAnimation>

TurningIconButton::TurningIconButton(IconButtonViewModel model, qreal angle, QWidget* parent)
    : RoundIconWidget(std::move(model), std::nullopt, std::nullopt, parent), m_animation(new QVariantAnimation(this)),
      m_target(angle), m_shown(angle) {
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toReal();
        update();
    });
}

void TurningIconButton::turnBy(qreal degrees, int millis) {
    m_animation->stop();
    m_target += degrees;
    m_animation->setDuration(millis);
    m_animation->setStartValue(m_shown);
    m_animation->setEndValue(m_target);
    m_animation->start();
}

void TurningIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    const QRectF circle(0, 0, diameter(), diameter());
    painter.setBrush(model().color.value_or(QColor(Qt::white)));
    painter.drawEllipse(circle);
    if (isHovered() || hasFocus()) {
        painter.setBrush(hoverHighlight);
        painter.drawEllipse(circle);
    }
    const qreal margin = qreal(diameter()) * defaultInnerMargin / defaultSize;
    painter.translate(circle.center());
    painter.rotate(m_shown);
    painter.translate(-circle.center());
    model().icon.paint(painter, circle.adjusted(margin, margin, -margin, -margin));
}
