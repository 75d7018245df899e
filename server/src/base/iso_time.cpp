#include "base/iso_time.h"

namespace zserver {

std::string IsoTime::now() {
    return format(QDateTime::currentDateTimeUtc());
}

std::string IsoTime::format(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
}

std::optional<QDateTime> IsoTime::parse(const std::string& text) {
    if (text.empty() || text.size() > 64)
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

qint64 IsoTime::nowSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

} // namespace zserver
