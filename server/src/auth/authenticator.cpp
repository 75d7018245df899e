#include "auth/authenticator.h"

#include "auth/token_revocations.h"
#include "auth/token_service.h"
#include "base/api_error.h"
#include "base/error_code.h"
#include "base/iso_time.h"
#include "db/database.h"
#include "http/request_context.h"
#include "users/user_repository.h"

#include <QString>

namespace zserver {

namespace {

ApiError unauthorized(std::string message) {
    return ApiError(401, ErrorCode::Unauthorized, std::move(message));
}

std::optional<std::string> headerValue(const RequestContext& context, const char* name,
                                       std::size_t maxLength) {
    if (!context.raw().hasHeader(name))
        return std::nullopt;
    std::string value = context.header(name);
    if (value.size() > maxLength)
        value.resize(maxLength);
    return value;
}

// The token of a "Bearer" header, absent for any other.
std::optional<std::string_view> bearerOf(const std::string& header) {
    constexpr std::string_view Scheme = "Bearer ";
    if (header.size() <= Scheme.size() || header.compare(0, Scheme.size(), Scheme) != 0)
        return std::nullopt;
    return std::string_view(header).substr(Scheme.size());
}

} // namespace

bool Authenticator::carriesSignedToken(const std::string& authorization) const {
    const auto token = bearerOf(authorization);
    return token && m_tokens.check(*token).status == TokenService::Status::Valid;
}

bool Authenticator::isPhonePlatform(const std::string& platform) {
    const QString name = QString::fromStdString(platform).trimmed().toLower();
    return name == u"android" || name == u"ios" || name == u"iphone" || name == u"ipad";
}

Caller Authenticator::authenticate(const RequestContext& context) {
    const std::string header = context.header("Authorization");
    const auto bearer = bearerOf(header);
    if (!bearer)
        throw unauthorized("Sign-in required.");
    const TokenService::Checked token = m_tokens.check(*bearer);
    if (token.status == TokenService::Status::Invalid)
        throw unauthorized("The access token is not valid.");
    if (token.status == TokenService::Status::Expired)
        throw ApiError(401, ErrorCode::TokenExpired, "The session has expired.");

    auto connection = m_database.acquire();
    if (TokenRevocations(*connection).isRevoked(token.tokenId))
        throw unauthorized("The session has ended.");
    UserRepository users(*connection);
    auto user = users.findById(token.subject);
    if (!user)
        throw ApiError(401, ErrorCode::UserNotFound, "User not found.");
    if (token.generation != user->tokenGeneration && token.tokenId != user->keptTokenId)
        throw unauthorized("The session has ended.");

    const auto appVersion = headerValue(context, "app_version", 64);
    std::optional<bool> mobile;
    if (auto platform = headerValue(context, "platform", 64))
        mobile = isPhonePlatform(*platform);
    user->lastActivity = IsoTime::now();
    users.touchActivity(user->id, *user->lastActivity, appVersion, mobile);
    if (appVersion)
        user->appVersion = appVersion;
    if (mobile)
        user->mobile = mobile;
    return Caller{std::move(*user), token.tokenId, token.expiresAt};
}

} // namespace zserver
