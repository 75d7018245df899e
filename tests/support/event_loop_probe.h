#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>

// Measures how long the event loop went without answering: a 10 ms timer notes how late each
// of its ticks came. Whatever keeps the loop busy -- a blocking call, a long computation --
// shows as one late tick.
//
// On a machine shared with other work a tick can also be late because the thread was ready but
// waited for a processor. So each late tick is measured twice: by the clock on the wall, and
// less the time the thread spent waiting for a processor (the system's scheduler statistics,
// where it keeps them). The second is the program's own doing: working, or blocked in a call.
class EventLoopProbe final : public QObject {
    Q_OBJECT
public:
    explicit EventLoopProbe(QObject* parent = nullptr);

    // Starts (or starts afresh) measuring.
    void start();
    void stop();
    // The longest delay beyond the timer's interval since start(), by the wall clock.
    std::chrono::milliseconds longestStall() const { return std::chrono::milliseconds(m_longest); }
    // The same, less the time the thread waited for a processor.
    std::chrono::milliseconds longestOwnStall() const { return std::chrono::milliseconds(m_longestOwn); }

private:
    void tick();
    // How long this thread has waited, ready, for a processor; in milliseconds (0 where unknown).
    static qint64 waitedForProcessorMs();

    static constexpr int intervalMs = 10;
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_waitedAtTick = 0;
    qint64 m_longest = 0;
    qint64 m_longestOwn = 0;
};
