#pragma once

#include <QDateTime>
#include <QString>

// ISO-8601 texts of the server and of the client's own filters.
class IsoDateTime {
public:
    // A server time as local time. A text without a zone is read as local time. Throws
    // DecodeError when the text is not a date-time.
    static QDateTime parse(const QString& text);

    // Local time without a zone designator: date "T" time with milliseconds, and
    // microseconds when they are not zero (e.g. 2024-03-05T14:07:00.000).
    static QString formatLocal(const QDateTime& time);
};
