#include "auth/token_service.h"

#include "base/iso_time.h"
#include "base/secure_random.h"
#include "base/test_secret_log.h"

#include <QList>
#include <QMessageAuthenticationCode>
#include <nlohmann/json.hpp>

namespace zserver {

namespace {

constexpr auto Base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

std::optional<QByteArray> decodePart(const QByteArray& part) {
    auto decoded = QByteArray::fromBase64Encoding(part, QByteArray::Base64UrlEncoding |
                                                            QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

nlohmann::json decodeObject(const QByteArray& part) {
    const auto bytes = decodePart(part);
    if (!bytes)
        return nlohmann::json();
    auto json = nlohmann::json::parse(bytes->toStdString(), nullptr, false);
    return json.is_object() ? json : nlohmann::json();
}

} // namespace

TokenService::TokenService(QByteArray key, std::int64_t lifetimeSeconds)
    : m_key(std::move(key)), m_lifetime(lifetimeSeconds) {}

QByteArray TokenService::sign(const QByteArray& signingInput) const {
    return QMessageAuthenticationCode::hash(signingInput, m_key, QCryptographicHash::Sha256);
}

TokenService::Issued TokenService::issue(const std::string& userId, std::int64_t generation) const {
    const std::int64_t now = IsoTime::nowSeconds();
    Issued issued;
    issued.tokenId = SecureRandom::hexId();
    issued.expiresAt = now + m_lifetime;
    nlohmann::ordered_json header{{"alg", "HS256"}, {"typ", "JWT"}};
    nlohmann::ordered_json payload{
        {"sub", userId}, {"iat", now}, {"exp", issued.expiresAt}, {"jti", issued.tokenId}, {"gen", generation}};
    const QByteArray input = QByteArray::fromStdString(header.dump()).toBase64(Base64Url) + '.' +
                             QByteArray::fromStdString(payload.dump()).toBase64(Base64Url);
    issued.token = (input + '.' + sign(input).toBase64(Base64Url)).toStdString();
    TestSecretLog::record(issued.token);
    return issued;
}

TokenService::Checked TokenService::check(std::string_view token) const {
    Checked result;
    if (token.size() > 4096)
        return result;
    const QByteArray text(token.data(), qsizetype(token.size()));
    const QList<QByteArray> parts = text.split('.');
    if (parts.size() != 3)
        return result;
    const nlohmann::json header = decodeObject(parts[0]);
    if (!header.is_object() || header.value("alg", nlohmann::json()) != "HS256")
        return result;
    const auto signature = decodePart(parts[2]);
    if (!signature || !SecureRandom::constantTimeEquals(*signature, sign(parts[0] + '.' + parts[1])))
        return result;
    const nlohmann::json payload = decodeObject(parts[1]);
    if (!payload.is_object())
        return result;
    const auto sub = payload.find("sub");
    const auto exp = payload.find("exp");
    const auto jti = payload.find("jti");
    if (sub == payload.end() || !sub->is_string() || exp == payload.end() || !exp->is_number_integer() ||
        jti == payload.end() || !jti->is_string())
        return result;
    result.subject = sub->get<std::string>();
    result.tokenId = jti->get<std::string>();
    result.expiresAt = exp->get<std::int64_t>();
    if (const auto gen = payload.find("gen"); gen != payload.end()) {
        if (!gen->is_number_integer())
            return Checked();
        result.generation = gen->get<std::int64_t>();
    }
    result.status = result.expiresAt <= IsoTime::nowSeconds() ? Status::Expired : Status::Valid;
    return result;
}

} // namespace zserver
