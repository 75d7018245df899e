#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

// Waits for the activity slider to come to rest: every movement restarts a countdown of
// 1.0 that loses 0.25 a tick; when it falls below zero (the fifth tick, 1.25 s after the
// last movement) the timer stops and reports `settled` once. It belongs to its owner and
// stops with it.
class SliderSettleTimer : public QObject {
    Q_OBJECT
public:
    static constexpr double countdownStart = 1.0;
    static constexpr double countdownStep = 0.25;

    explicit SliderSettleTimer(QObject* parent = nullptr);

    // 250 ms in the program; tests shorten it.
    static std::chrono::milliseconds tickInterval();
    static void setTickInterval(std::chrono::milliseconds interval);

    // A movement: the countdown starts again from the top.
    void restart();
    // Forgets a pending movement without reporting it.
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

Q_SIGNALS:
    void ticked();
    void settled();

private:
    void onTick();

    double m_countdown = countdownStart;
    QTimer m_timer;
};
