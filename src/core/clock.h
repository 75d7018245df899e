#pragma once

#include <QDateTime>

#include <functional>

// The current time, replaceable so that tests can stand at any moment they choose.
class Clock {
public:
    static QDateTime now() { return source() ? source()() : QDateTime::currentDateTime(); }
    // The same moment as milliseconds since the Unix epoch, without the local time zone's work.
    static qint64 nowMs() {
        return source() ? source()().toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
    }
    static void setSource(std::function<QDateTime()> fake) { source() = std::move(fake); }
    static void reset() { source() = nullptr; }

private:
    static std::function<QDateTime()>& source() {
        static std::function<QDateTime()> fake;
        return fake;
    }
};
