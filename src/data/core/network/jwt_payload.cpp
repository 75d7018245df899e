#include "data/core/network/jwt_payload.h"

#include "core/json.h"

#include <QByteArray>
#include <cmath>

JwtPayload::Reading JwtPayload::read(const QString& token) {
    const Reading malformed{.malformed = true, .expiresAtMs = std::nullopt};
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return malformed;
    const auto decoded = QByteArray::fromBase64Encoding(
        parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || parts[1].isEmpty())
        return malformed;
    // The parser rejects text that is not UTF-8.
    const Json payload =
        Json::parse(decoded.decoded.constBegin(), decoded.decoded.constEnd(), nullptr, false);
    if (payload.is_discarded() || !payload.is_object())
        return malformed;
    const auto exp = payload.find("exp");
    if (exp == payload.end())
        return {};
    if (!exp->is_number())
        return malformed;
    const double seconds = exp->get<double>();
    if (!std::isfinite(seconds))
        return malformed;
    return {.malformed = false, .expiresAtMs = seconds * 1000.0};
}

JwtPayload::State JwtPayload::stateOf(const Reading& reading, qint64 nowMs) {
    if (reading.malformed)
        return State::malformed;
    if (!reading.expiresAtMs)
        return State::valid;
    return static_cast<double>(nowMs) > *reading.expiresAtMs ? State::expired : State::valid;
}

JwtPayload::State JwtPayload::stateAt(const QString& token, const QDateTime& now) {
    return stateOf(read(token), now.toMSecsSinceEpoch());
}
