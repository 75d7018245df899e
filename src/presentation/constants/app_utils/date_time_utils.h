#pragma once

#include <QDateTime>
#include <QString>

// The two date texts the screens show.
class DateTimeUtils {
public:
    // Local wall-clock time as "dd/MM/yyyy HH:mm".
    static QString formatDateTimeUI(const QDateTime& time);

    // "now", "<m> minute(s) ago", "<h> hour(s) <m> minute(s) ago", or the date
    // ("d MMM yyyy") once a whole day has passed; relative to `now` (default: Clock::now()).
    static QString formatTimeAgo(const QDateTime& time);
    static QString formatTimeAgo(const QDateTime& time, const QDateTime& now);

    // The long date of the current language (de "d. MMMM yyyy", en "MMMM d, yyyy",
    // hr "d. MMMM yyyy.").
    static QString formatLongDate(const QDate& date);
};
