#pragma once

#include "base/role.h"

#include <optional>
#include <string>

namespace zserver {

// One row of the users table.
struct UserRecord {
    std::string id;
    std::string username;
    std::optional<std::string> email;
    std::optional<std::string> passwordHash;
    Role role = Role::User;
    std::optional<std::string> profileFileId;
    std::optional<std::string> profileFileName;
    std::optional<std::string> lastActivity;
    std::optional<std::string> appVersion;
    std::optional<bool> mobile;
    std::string createdAt;
};

} // namespace zserver
