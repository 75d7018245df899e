#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>
#include <string_view>

namespace zserver {

// Access tokens: JSON Web Tokens signed with HMAC-SHA256. The payload carries "sub" (user id),
// "iat", "exp" (seconds since the epoch) and "jti" (a random id, so one token can be revoked at
// sign-out without ending the user's other sessions), and "gen", the user's token generation when
// it was issued (a new password raises it; a token without it is of generation 0).
class TokenService {
public:
    struct Issued {
        std::string token;
        std::string tokenId;
        std::int64_t expiresAt = 0;
    };
    enum class Status { Valid, Invalid, Expired };
    struct Checked {
        Status status = Status::Invalid;
        std::string subject;
        std::string tokenId;
        std::int64_t expiresAt = 0;
        std::int64_t generation = 0;
    };

    TokenService(QByteArray key, std::int64_t lifetimeSeconds);

    Issued issue(const std::string& userId, std::int64_t generation = 0) const;
    Checked check(std::string_view token) const;

private:
    QByteArray sign(const QByteArray& signingInput) const;

    QByteArray m_key;
    std::int64_t m_lifetime;
};

} // namespace zserver
