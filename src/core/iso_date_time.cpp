#include "core/iso_date_time.h"

#include "core/decode_error.h"

QDateTime IsoDateTime::parse(const QString& text) {
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        throw DecodeError("not an ISO-8601 date-time: " + text.toStdString());
    return time.toLocalTime();
}

QString IsoDateTime::formatLocal(const QDateTime& time) {
    // QDateTime keeps milliseconds only, so the microsecond part is always zero.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}
