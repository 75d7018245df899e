#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

class SettingsStore;

// The countdown that keeps a form from being used for a while. Its start time lives in the
// settings store so that it survives a restart; each tick tells the form the time left, and
// when the time is up the timer removes its keys and ends. It belongs to the application, not
// to the form: it keeps ticking (and clears the keys) after the form has closed.
class CoolDownTimer : public QObject {
    Q_OBJECT
public:
    struct Config {
        // The setting holding the start (local ISO-8601 time).
        QString startKey;
        // Removed from the store when the time is up, the start key among them.
        QStringList clearedKeys;
        int seconds = 60;
        // The text shown while `left` seconds (0 or more) remain.
        std::function<QString(int left)> text;
    };

    // Continues the cooldown whose start is stored under config.startKey: the one already
    // ticking for that start, else a new timer. nullptr when no (readable) start is stored.
    static CoolDownTimer* resume(std::shared_ptr<SettingsStore> settings, Config config);
    // Stores the current time as the start and begins counting from it.
    static CoolDownTimer* begin(std::shared_ptr<SettingsStore> settings, Config config);

    // One second in the program; tests shorten it.
    static std::chrono::milliseconds tickInterval();
    static void setTickInterval(std::chrono::milliseconds interval);

    QDateTime coolDownStart() const { return m_start; }
    // The text of the last tick; empty before the first tick.
    QString text() const { return m_text; }
    bool isRunning() const { return m_timer.isActive(); }

Q_SIGNALS:
    // Every tick while time is left, with the text to show.
    void ticked(const QString& text);
    // The time is up; the keys are gone.
    void finished();

private:
    CoolDownTimer(std::shared_ptr<SettingsStore> settings, Config config, QDateTime start);
    void onTick();
    // False while time is left (and the text is updated), true when it is up.
    bool isTimeToResetTimer();

    std::shared_ptr<SettingsStore> m_settings;
    Config m_config;
    QDateTime m_start;
    QString m_text;
    QTimer m_timer;
};
