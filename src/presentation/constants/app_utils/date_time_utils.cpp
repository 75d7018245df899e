#include "presentation/constants/app_utils/date_time_utils.h"

#include "core/clock.h"
#include "presentation/localization/localization.h"

#include <QLocale>

QString DateTimeUtils::formatDateTimeUI(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString DateTimeUtils::formatTimeAgo(const QDateTime& time) { return formatTimeAgo(time, Clock::now()); }

QString DateTimeUtils::formatTimeAgo(const QDateTime& time, const QDateTime& now) {
    const qint64 micros = time.msecsTo(now) * 1000;
    const qint64 minutes = micros / 60'000'000;
    if (minutes < 1)
        return translate("now");
    const qint64 hours = micros / 3'600'000'000LL;
    const QString space = QStringLiteral(" ");
    if (hours < 1)
        return QString::number(minutes) + space + translate(minutes == 1 ? "minute" : "minutes") + space +
               translate("ago");
    if (micros / 86'400'000'000LL >= 1)
        return QLocale().toString(time.toLocalTime().date(), QStringLiteral("d MMM yyyy"));
    const qint64 rest = minutes % 60;
    return QString::number(hours) + space + translate(hours == 1 ? "hour" : "hours") + space +
           QString::number(rest) + space + translate(rest <= 1 ? "minute" : "minutes") + space + translate("ago");
}

QString DateTimeUtils::formatLongDate(const QDate& date) {
    const QString code = QLocale().name().section(u'_', 0, 0);
    QString pattern = QStringLiteral("MMMM d, yyyy");
    if (code == QLatin1String("de"))
        pattern = QStringLiteral("d. MMMM yyyy");
    else if (code == QLatin1String("hr"))
        pattern = QStringLiteral("d. MMMM yyyy.");
    return QLocale().toString(date, pattern);
}
