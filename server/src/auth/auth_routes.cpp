#include "auth/auth_routes.h"

#include "auth/attempt_throttle.h"
#include "auth/password_hasher.h"
#include "auth/token_service.h"
#include "base/api_error.h"
#include "base/error_code.h"
#include "base/iso_time.h"
#include "base/secure_random.h"
#include "db/database.h"
#include "db/sql_statement.h"
#include "db/sql_transaction.h"
#include "http/json_fields.h"
#include "http/reply.h"
#include "http/request_context.h"
#include "http/router.h"
#include "users/user_field_rules.h"
#include "users/user_json.h"
#include "users/user_repository.h"

#include <QString>

namespace zserver {

AuthRoutes::AuthRoutes(Database& database, PasswordHasher& hasher, const TokenService& tokens,
                       AttemptThrottle& loginThrottle, AttemptThrottle& registrationThrottle,
                       std::int64_t tokenLifetimeSeconds)
    : m_database(database), m_hasher(hasher), m_tokens(tokens), m_loginThrottle(loginThrottle),
      m_registrationThrottle(registrationThrottle), m_tokenLifetime(tokenLifetimeSeconds) {}

void AuthRoutes::addTo(Router& router) {
    router.add("POST", "/v1/auth/login", Access::anyone(),
               [this](RequestContext& c, HttpResponse& r) { login(c, r); });
    router.add("POST", "/v1/auth/register", Access::anyone(),
               [this](RequestContext& c, HttpResponse& r) { registerUser(c, r); });
}

void AuthRoutes::login(RequestContext& context, HttpResponse& response) {
    const nlohmann::json body = context.jsonBody();
    const JsonFields fields(body, ErrorCode::InvalidField);
    const std::string username =
        QString::fromStdString(fields.requireString("username", 1024)).trimmed().toStdString();
    const std::string password = fields.requireString("password", UserFieldRules::MaxPasswordBytes);
    const std::string throttleKey = UserRepository::nameKey(username);

    if (const auto wait = m_loginThrottle.blockedFor(throttleKey))
        throw ApiError(429, ErrorCode::TooManyAttempts,
                       "Too many failed sign-ins. Try again in " + std::to_string(*wait) + " seconds.");

    std::optional<UserRecord> user;
    {
        auto connection = m_database.acquire();
        user = UserRepository(*connection).findByName(username);
    }
    if (!user || !user->passwordHash) {
        m_hasher.spendVerifyTime(password);
        m_loginThrottle.record(throttleKey);
        if (user)
            throw ApiError(401, ErrorCode::PasswordNotSet,
                           "This account has no password yet. Ask an administrator to generate one.");
        throw ApiError(401, ErrorCode::InvalidCredentials, "Wrong user name or password.");
    }
    if (!m_hasher.verify(password, *user->passwordHash)) {
        m_loginThrottle.record(throttleKey);
        throw ApiError(401, ErrorCode::InvalidCredentials, "Wrong user name or password.");
    }
    m_loginThrottle.reset(throttleKey);
    const TokenService::Issued issued = m_tokens.issue(user->id, user->tokenGeneration);
    nlohmann::ordered_json reply;
    reply["access_token"] = issued.token;
    reply["token_type"] = "Bearer";
    reply["expires_in"] = m_tokenLifetime;
    Reply::json(response, 200, reply);
}

void AuthRoutes::registerUser(RequestContext& context, HttpResponse& response) {
    // Every attempt counts, refused ones too, so the request cannot be used to probe names.
    if (const auto wait = m_registrationThrottle.admit(context.raw().remoteAddress))
        throw ApiError(429, ErrorCode::TooManyAttempts,
                       "Too many registrations from this address. Try again in " + std::to_string(*wait) +
                           " seconds.");
    const nlohmann::json body = context.jsonBody();
    const JsonFields fields(body, ErrorCode::InvalidField);
    UserRecord user;
    user.username = UserFieldRules::username(fields.requireString("username", 1024));
    if (const auto password = fields.optionalString("password", UserFieldRules::MaxPasswordBytes))
        user.passwordHash = m_hasher.hash(UserFieldRules::password(*password));
    user.id = SecureRandom::hexId();
    user.role = Role::User;
    user.createdAt = IsoTime::now();
    try {
        auto connection = m_database.acquire();
        SqlTransaction transaction(*connection);
        UserRepository users(*connection);
        if (users.nameTaken(user.username, user.id))
            throw SqlConstraintError("the name looks like one that is taken");
        users.insert(user);
        transaction.commit();
    } catch (const SqlConstraintError&) {
        throw ApiError::conflict(ErrorCode::UsernameTaken, "This user name is already taken.");
    }
    nlohmann::ordered_json reply;
    reply["user"] = UserJson::of(user, context.baseUrl());
    Reply::json(response, 201, reply);
}

} // namespace zserver
