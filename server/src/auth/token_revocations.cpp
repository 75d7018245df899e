#include "auth/token_revocations.h"

#include "base/iso_time.h"
#include "db/sql_connection.h"

namespace zserver {

void TokenRevocations::revoke(const std::string& tokenId, std::int64_t expiresAt) {
    auto purge = m_connection.prepare("DELETE FROM revoked_tokens WHERE expires_at < ?");
    purge.bindAll(IsoTime::nowSeconds());
    purge.run();
    auto insert = m_connection.prepare(
        "INSERT INTO revoked_tokens (jti, expires_at) VALUES (?, ?) ON CONFLICT (jti) DO NOTHING");
    insert.bindAll(tokenId, expiresAt);
    insert.run();
}

bool TokenRevocations::isRevoked(const std::string& tokenId) {
    auto statement = m_connection.prepare("SELECT 1 FROM revoked_tokens WHERE jti = ?");
    statement.bindAll(tokenId);
    return statement.step();
}

} // namespace zserver
