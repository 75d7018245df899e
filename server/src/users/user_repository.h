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
    std::optional<UserRecord> findByName(const std::string& username);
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
