#pragma once

#include <httplib.h>

namespace zserver {

class Database;
class LoginThrottle;
class PasswordHasher;
class RequestContext;
class Router;
class TokenService;

// POST /v1/auth/login and POST /v1/auth/register — the two requests sent without a token.
class AuthRoutes {
public:
    AuthRoutes(Database& database, PasswordHasher& hasher, const TokenService& tokens,
               LoginThrottle& throttle, std::int64_t tokenLifetimeSeconds);

    void addTo(Router& router);

private:
    void login(RequestContext& context, httplib::Response& response);
    void registerUser(RequestContext& context, httplib::Response& response);

    Database& m_database;
    PasswordHasher& m_hasher;
    const TokenService& m_tokens;
    LoginThrottle& m_throttle;
    std::int64_t m_tokenLifetime;
};

} // namespace zserver
