#include "presentation/views/auth/cool_down_watch.h"

#include "presentation/views/auth/cool_down_timer.h"

void CoolDownWatch::follow(CoolDownTimer* timer) {
    if (!timer || timer == m_timer)
        return;
    if (m_timer)
        disconnect(m_timer, nullptr, this, nullptr);
    m_timer = timer;
    // A timer already under way (the form was reopened) shows its time at once.
    if (!timer->text().isEmpty()) {
        m_text = timer->text();
        Q_EMIT changed();
    }
    connect(timer, &CoolDownTimer::ticked, this, [this](const QString& text) {
        m_text = text;
        Q_EMIT changed();
    });
    connect(timer, &CoolDownTimer::finished, this, [this] {
        m_text.reset();
        Q_EMIT changed();
    });
}

bool CoolDownWatch::isRunning() const {
    return m_text.has_value() || (m_timer && m_timer->isRunning());
}
