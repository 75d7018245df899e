#pragma once

#include "http/http_response.h"

namespace zserver {

class AttemptThrottle;
class Database;
class PasswordHasher;
class RequestContext;
class Router;
class TokenService;

// POST /v1/auth/login and POST /v1/auth/register — the two requests sent without a token.
// Failed sign-ins are counted per user name, registrations per remote address (the user editor
// of the desktop client creates accounts through the same request).
class AuthRoutes {
public:
    AuthRoutes(Database& database, PasswordHasher& hasher, const TokenService& tokens,
               AttemptThrottle& loginThrottle, AttemptThrottle& registrationThrottle,
               std::int64_t tokenLifetimeSeconds);

    void addTo(Router& router);

private:
    void login(RequestContext& context, HttpResponse& response);
    void registerUser(RequestContext& context, HttpResponse& response);

    Database& m_database;
    PasswordHasher& m_hasher;
    const TokenService& m_tokens;
    AttemptThrottle& m_loginThrottle;
    AttemptThrottle& m_registrationThrottle;
    std::int64_t m_tokenLifetime;
};

} // namespace zserver
