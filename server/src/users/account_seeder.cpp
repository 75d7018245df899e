#include "users/account_seeder.h"

#include "auth/password_hasher.h"
#include "base/iso_time.h"
#include "base/secure_random.h"
#include "db/database.h"
#include "db/sql_transaction.h"
#include "users/user_field_rules.h"
#include "users/user_repository.h"

namespace zserver {

UserRecord AccountSeeder::ensure(const std::string& username, Role role,
                                 const std::optional<std::string>& password) {
    const std::string name = UserFieldRules::username(username);
    std::optional<std::string> hash;
    if (password)
        hash = m_hasher.hash(UserFieldRules::password(*password));
    auto connection = m_database.acquire();
    SqlTransaction transaction(*connection);
    UserRepository users(*connection);
    UserRecord user;
    if (auto existing = users.findByName(name)) {
        user = *existing;
        user.role = role;
        if (hash)
            user.passwordHash = hash;
        users.update(user);
    } else {
        user.id = SecureRandom::hexId();
        user.username = name;
        user.role = role;
        user.passwordHash = hash;
        user.createdAt = IsoTime::now();
        users.insert(user);
    }
    transaction.commit();
    return user;
}

void AccountSeeder::setActivity(const std::string& id, const std::string& lastActivity,
                                const std::string& appVersion, bool mobile) {
    auto connection = m_database.acquire();
    UserRepository(*connection).touchActivity(id, lastActivity, appVersion, mobile);
}

} // namespace zserver
