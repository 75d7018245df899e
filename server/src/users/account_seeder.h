#pragma once

#include "base/role.h"
#include "base/user_record.h"

#include <optional>
#include <string>

namespace zserver {

class Database;
class PasswordHasher;

// Creates accounts outside the HTTP API (start-up seeding): a new name is created, an existing
// one gets the given role and, when one is given, the password.
class AccountSeeder {
public:
    AccountSeeder(Database& database, PasswordHasher& hasher) : m_database(database), m_hasher(hasher) {}

    UserRecord ensure(const std::string& username, Role role, const std::optional<std::string>& password);
    // Sets the activity fields that normally come from requests (for demo data).
    void setActivity(const std::string& id, const std::string& lastActivity, const std::string& appVersion,
                     bool mobile);

private:
    Database& m_database;
    PasswordHasher& m_hasher;
};

} // namespace zserver
