#include "support/event_loop_probe.h"

#include <QFile>
#include <QList>

EventLoopProbe::EventLoopProbe(QObject* parent) : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &EventLoopProbe::tick);
}

qint64 EventLoopProbe::waitedForProcessorMs() {
    // "<on a processor> <waiting in the run queue> <time slices>", in nanoseconds.
    QFile stats(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stats.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stats.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() / 1000000 : 0;
}

void EventLoopProbe::start() {
    m_longest = 0;
    m_longestOwn = 0;
    m_waitedAtTick = waitedForProcessorMs();
    m_sinceTick.start();
    m_timer.start();
}

void EventLoopProbe::stop() {
    m_timer.stop();
    tick();
}

void EventLoopProbe::tick() {
    if (!m_sinceTick.isValid())
        return;
    const qint64 waited = waitedForProcessorMs();
    const qint64 late = m_sinceTick.restart() - intervalMs;
    m_longest = qMax(m_longest, late);
    m_longestOwn = qMax(m_longestOwn, late - (waited - m_waitedAtTick));
    m_waitedAtTick = waited;
}
