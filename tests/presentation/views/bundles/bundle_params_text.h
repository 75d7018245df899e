#pragma once

#include "domain/modules/bundle/usecases/get_bundles_params.h"

#include <QDate>
#include <QStringList>

namespace bundle_test {

// A readable form of a list filter, for failure messages and for writing filters in tables:
// "search=tree days=2024-03-01..2024-03-05 count=3..9 broken" (absent parts left out; an
// empty search is "search=").
inline QString describe(const GetBundlesParams& params) {
    QStringList parts;
    if (params.search)
        parts << QStringLiteral("search=") + *params.search;
    if (params.startDate || params.endDate)
        parts << QStringLiteral("days=%1..%2")
                     .arg(params.startDate ? params.startDate->toString(Qt::ISODate) : QStringLiteral("-"),
                          params.endDate ? params.endDate->toString(Qt::ISODate) : QStringLiteral("-"));
    if (params.countFrom || params.countTo)
        parts << QStringLiteral("count=%1..%2")
                     .arg(params.countFrom ? QString::number(*params.countFrom) : QStringLiteral("-"),
                          params.countTo ? QString::number(*params.countTo) : QStringLiteral("-"));
    if (params.hasBroken)
        parts << (*params.hasBroken ? QStringLiteral("broken") : QStringLiteral("broken=false"));
    return parts.join(QLatin1Char(' '));
}

// The inverse of describe() for the forms tables use; days are local midnights.
inline GetBundlesParams parse(const QString& text) {
    GetBundlesParams params;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = part.section(QLatin1Char('='), 0, 0);
        const QString value = part.section(QLatin1Char('='), 1);
        if (name == u"search") {
            params.search = value;
        } else if (name == u"days") {
            params.startDate = QDateTime(QDate::fromString(value.section(QStringLiteral(".."), 0, 0), Qt::ISODate), QTime(0, 0));
            params.endDate = QDateTime(QDate::fromString(value.section(QStringLiteral(".."), 1), Qt::ISODate), QTime(0, 0));
        } else if (name == u"count") {
            params.countFrom = value.section(QStringLiteral(".."), 0, 0).toInt();
            params.countTo = value.section(QStringLiteral(".."), 1).toInt();
        } else if (name == u"broken") {
            params.hasBroken = true;
        }
    }
    return params;
}

} // namespace bundle_test
