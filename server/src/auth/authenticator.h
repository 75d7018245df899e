#pragma once

#include "base/caller.h"

#include <optional>
#include <string>
#include <string_view>

namespace zserver {

class Database;
class RequestContext;
class TokenService;

// Proves who is calling from the bearer token and records the caller's activity: last activity
// time, client version (header "app_version") and whether the client runs on a phone (header
// "platform").
class Authenticator {
public:
    Authenticator(Database& database, const TokenService& tokens) : m_database(database), m_tokens(tokens) {}

    // Throws a 401 ApiError when the token is missing, malformed, expired, revoked, or names a
    // user that no longer exists ("User not found.").
    Caller authenticate(const RequestContext& context);

    // Whether an Authorization header carries a token this server signed that has not expired
    // (no database: it is asked on the network threads, before an upload's body is read).
    bool carriesSignedToken(const std::string& authorization) const;

    static bool isPhonePlatform(const std::string& platform);

private:
    Database& m_database;
    const TokenService& m_tokens;
};

} // namespace zserver
