#pragma once

#include <QDateTime>

#include <functional>

// The current time, replaceable so that tests can stand at any moment they choose.
class Clock {
public:
    static QDateTime now() { return source() ? source()() : QDateTime::currentDateTime(); }
    static void setSource(std::function<QDateTime()> fake) { source() = std::move(fake); }
    static void reset() { source() = nullptr; }

private:
    static std::function<QDateTime()>& source() {
        static std::function<QDateTime()> fake;
        return fake;
    }
};
