#pragma once

#include <cstdint>
#include <string>

namespace zserver {

class SqlConnection;

// Tokens ended by sign-out before their expiry. Entries are dropped once the token would have
// expired anyway, so the table stays small.
class TokenRevocations {
public:
    explicit TokenRevocations(SqlConnection& connection) : m_connection(connection) {}

    void revoke(const std::string& tokenId, std::int64_t expiresAt);
    bool isRevoked(const std::string& tokenId);

private:
    SqlConnection& m_connection;
};

} // namespace zserver
