#pragma once

#include "base/work_slots.h"

#include <QByteArray>
#include <string>

namespace zserver {

// Salted PBKDF2-HMAC-SHA256. Stored form: "pbkdf2-sha256$<iterations>$<salt>$<key>" (base64), so
// the iteration count can be raised later without invalidating older hashes. Derivations are
// CPU-heavy; at most one per core runs at a time so that a burst of sign-ins cannot starve the
// other requests.
class PasswordHasher {
public:
    explicit PasswordHasher(int iterations);

    std::string hash(const std::string& password);
    bool verify(const std::string& password, const std::string& stored);
    // Costs what verify() costs, for names that have no password, so timing tells nothing.
    void spendVerifyTime(const std::string& password);

private:
    QByteArray derive(const std::string& password, const QByteArray& salt, int iterations);

    int m_iterations;
    WorkSlots m_slots;
};

} // namespace zserver
