#include "presentation/views/bundles/fade_visibility.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

FadeVisibility::FadeVisibility(QWidget* widget, int millis)
    : QObject(widget), m_widget(widget), m_effect(new QGraphicsOpacityEffect(widget)),
      m_animation(new QVariantAnimation(this)), m_millis(millis) {
    m_effect->setOpacity(1.0);
    // An opacity effect at 1 still paints through an offscreen buffer; it is only switched on
    // while the widget is not fully opaque.
    m_effect->setEnabled(false);
    widget->setGraphicsEffect(m_effect);
    m_animation->setDuration(m_millis);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_effect->setOpacity(value.toReal());
        m_effect->setEnabled(value.toReal() < 1.0);
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_widget && !m_shown)
            m_widget->hide();
    });
}

void FadeVisibility::setShown(bool shown, bool animated) {
    if (!m_widget)
        return;
    if (shown == m_shown && (animated || m_animation->state() != QAbstractAnimation::Running))
        return;
    m_shown = shown;
    m_widget->setEnabled(shown);
    m_animation->stop();
    const qreal target = shown ? 1.0 : 0.0;
    if (!animated || (!m_widget->isVisible() && !shown)) {
        m_effect->setOpacity(target);
        m_effect->setEnabled(!shown);
        m_widget->setVisible(shown);
        return;
    }
    if (shown && !m_widget->isVisible()) {
        m_effect->setOpacity(0.0);
        m_effect->setEnabled(true);
    }
    m_widget->setVisible(true);
    m_animation->setStartValue(m_effect->opacity());
    m_animation->setEndValue(target);
    m_animation->start();
}
