#include "presentation/views/users/slider_settle_timer.h"

namespace {
std::chrono::milliseconds& interval() {
    static std::chrono::milliseconds value{250};
    return value;
}
} // namespace

SliderSettleTimer::SliderSettleTimer(QObject* parent) : QObject(parent) {
    connect(&m_timer, &QTimer::timeout, this, &SliderSettleTimer::onTick);
}

std::chrono::milliseconds SliderSettleTimer::tickInterval() {
    return interval();
}

void SliderSettleTimer::setTickInterval(std::chrono::milliseconds value) {
    interval() = value;
}

void SliderSettleTimer::restart() {
    m_countdown = countdownStart;
    m_timer.start(interval());
}

void SliderSettleTimer::stop() {
    m_timer.stop();
}

void SliderSettleTimer::onTick() {
    m_countdown -= countdownStep;
    Q_EMIT ticked();
    if (m_countdown >= 0)
        return;
    m_timer.stop();
    Q_EMIT settled();
}
