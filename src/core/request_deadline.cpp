#include "core/request_deadline.h"

RequestDeadline::RequestDeadline(const RequestLimits& limits, QObject* parent) : QObject(parent), m_limits(limits) {
    m_total.setSingleShot(true);
    connect(&m_total, &QTimer::timeout, this, &RequestDeadline::onTotal);
    connect(&m_window, &QTimer::timeout, this, &RequestDeadline::onWindowEnd);
    if (m_limits.total.count() > 0)
        m_total.start(m_limits.total);
}

void RequestDeadline::moved(qint64 bytesSoFar) {
    m_bytes = qMax(m_bytes, bytesSoFar);
    // Until the first byte moves, the wait is the gap limits' business (a server may rightly
    // think for a while before a report starts); from then on the pace counts.
    const bool paced = m_limits.minBytesPerSecond > 0 && m_limits.rateWindow.count() > 0;
    if (paced && m_bytes > 0 && !m_windowClock.isValid() && m_reason == Reason::none) {
        m_window.start(m_limits.rateWindow);
        m_windowClock.start();
    }
}

void RequestDeadline::stop() {
    m_total.stop();
    m_window.stop();
}

void RequestDeadline::onTotal() {
    expire(Reason::total);
}

void RequestDeadline::onWindowEnd() {
    // A window may end late when the event loop was busy; judge it by the time it really took.
    const qint64 needed = m_limits.minBytesPerSecond * qMax<qint64>(m_windowClock.restart(), 1) / 1000;
    if (m_bytes - m_bytesAtWindowStart < needed) {
        expire(Reason::pace);
        return;
    }
    m_bytesAtWindowStart = m_bytes;
}

void RequestDeadline::expire(Reason reason) {
    if (m_reason != Reason::none)
        return;
    m_reason = reason;
    stop();
    emit expired();
}

QString RequestDeadline::describe() const {
    switch (m_reason) {
    case Reason::total:
        return QStringLiteral("the request took longer than %1 ms").arg(m_limits.total.count());
    case Reason::pace:
        return QStringLiteral("the transfer moved less than %1 bytes a second over %2 ms")
            .arg(m_limits.minBytesPerSecond)
            .arg(m_limits.rateWindow.count());
    case Reason::none:
        break;
    }
    return {};
}
