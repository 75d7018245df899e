#include "data/core/network/jwt_payload.h"

#include "core/json.h"

#include <QByteArray>
#include <cmath>

JwtPayload::State JwtPayload::stateAt(const QString& token, const QDateTime& now) {
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return State::malformed;
    const auto decoded = QByteArray::fromBase64Encoding(
        parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || parts[1].isEmpty())
        return State::malformed;
    // The parser rejects text that is not UTF-8.
    const Json payload =
        Json::parse(decoded.decoded.constBegin(), decoded.decoded.constEnd(), nullptr, false);
    if (payload.is_discarded() || !payload.is_object())
        return State::malformed;
    const auto exp = payload.find("exp");
    if (exp == payload.end())
        return State::valid;
    if (!exp->is_number())
        return State::malformed;
    const double seconds = exp->get<double>();
    if (!std::isfinite(seconds))
        return State::malformed;
    const double expiresAtMs = seconds * 1000.0;
    return static_cast<double>(now.toMSecsSinceEpoch()) > expiresAtMs ? State::expired : State::valid;
}
