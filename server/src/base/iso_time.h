#pragma once

#include <QDateTime>
#include <optional>
#include <string>

namespace zserver {

// Times are stored and sent as UTC ISO-8601 texts with milliseconds ("2024-03-05T10:00:00.000Z"),
// which sort the same as texts and as times. Texts from clients without a zone are local times
// of this machine (the desktop client writes its filter dates that way).
class IsoTime {
public:
    static std::string now();
    static std::string format(const QDateTime& time);
    static std::optional<QDateTime> parse(const std::string& text);
    // Seconds since the epoch, for token claims.
    static qint64 nowSeconds();
};

} // namespace zserver
