#pragma once

#include "base/user_record.h"
#include "users/user_query.h"

#include <optional>
#include <string>
#include <vector>

namespace zserver {

class SqlConnection;

// SQL of the users table.
class UserRepository {
public:
    explicit UserRepository(SqlConnection& connection) : m_connection(connection) {}

    // The key that makes names unique regardless of letter case.
    static std::string nameKey(const std::string& username);

    std::optional<UserRecord> findById(const std::string& id);
    // The user who signs in with this name: the same in NFC, letter case aside.
    std::optional<UserRecord> findByName(const std::string& username);
    // Whether a user other than `exceptId` has a name that looks the same (NameMatch).
    bool nameTaken(const std::string& username, const std::string& exceptId);
    // Voids every token of the user issued so far except `keptTokenId`.
    void endOtherSessions(const std::string& id, const std::string& keptTokenId);
    // Throws SqlConstraintError when the name is taken.
    void insert(const UserRecord& user);
    // Writes name, e-mail, role, password hash and profile picture; false when the id is unknown.
    bool update(const UserRecord& user);
    bool remove(const std::string& id);
    int countWithRole(Role role);
    void touchActivity(const std::string& id, const std::string& time,
                       const std::optional<std::string>& appVersion, const std::optional<bool>& mobile);
    std::vector<UserRecord> list(const UserQuery& query);

private:
    SqlConnection& m_connection;
};

} // namespace zserver
