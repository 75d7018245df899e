#pragma once

#include "core/observable.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

// One password cooldown of the user editor: minutes and seconds left, counted down once a
// tick, and the text that shows them. It belongs to the editor's controller, so it stops
// when the editor closes. The text follows the language as soon as it changes.
class TimerModel : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultMinutes = 2;

    explicit TimerModel(bool active = false, int minutes = defaultMinutes, int seconds = 0,
                        QObject* parent = nullptr);

    Observable<bool> isActive;
    Observable<int> minutes;
    Observable<int> seconds;
    Observable<QString> text;

    // One second in the program; tests shorten it.
    static std::chrono::milliseconds tickInterval();
    static void setTickInterval(std::chrono::milliseconds interval);

    // Shows the time left at once and ticks until it is up.
    void start();
    void stop();
    bool isTicking() const { return m_timer.isActive(); }

    // One step of the countdown; the last one (nothing left) ends it.
    void tick();

    // "1 minute 59 seconds" in the current language.
    static QString format(int minutes, int seconds);

private:
    void retranslate();

    QTimer m_timer;
};
