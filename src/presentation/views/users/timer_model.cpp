#include "presentation/views/users/timer_model.h"

#include "presentation/localization/localization.h"

namespace {
std::chrono::milliseconds& interval() {
    static std::chrono::milliseconds value{1000};
    return value;
}
} // namespace

TimerModel::TimerModel(bool active, int minutes, int seconds, QObject* parent)
    : QObject(parent), isActive(active), minutes(minutes), seconds(seconds) {
    connect(&m_timer, &QTimer::timeout, this, &TimerModel::tick);
    connect(&Localization::instance(), &Localization::languageChanged, this, &TimerModel::retranslate);
}

std::chrono::milliseconds TimerModel::tickInterval() {
    return interval();
}

void TimerModel::setTickInterval(std::chrono::milliseconds value) {
    interval() = value;
}

void TimerModel::start() {
    isActive.set(true);
    // Without a text the password area would stand empty until the first tick.
    text.set(format(minutes.get(), seconds.get()));
    m_timer.start(interval());
}

void TimerModel::stop() {
    m_timer.stop();
}

void TimerModel::tick() {
    const int m = minutes.get();
    const int s = seconds.get();
    if (m != 0 || s != 0) {
        if (s != 0) {
            seconds.set(s - 1);
        } else {
            minutes.set(m - 1);
            seconds.set(59);
        }
    } else {
        m_timer.stop();
        isActive.set(false);
    }
    text.set(format(minutes.get(), seconds.get()));
}

QString TimerModel::format(int minutes, int seconds) {
    return QString::number(minutes) + QLatin1Char(' ') + translate(minutes > 1 ? "minutes" : "minute") +
           QLatin1Char(' ') + QString::number(seconds) + QLatin1Char(' ') +
           translate(seconds > 1 ? "seconds" : "second");
}

void TimerModel::retranslate() {
    if (!text.get().isEmpty())
        text.set(format(minutes.get(), seconds.get()));
}
