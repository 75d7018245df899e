#pragma once

#include "base/role.h"

#include <cstdint>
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
    // A token of an older generation is void unless it is the kept one: a new password ends
    // the user's other sessions, not the one that asked for it.
    std::int64_t tokenGeneration = 0;
    std::optional<std::string> keptTokenId;
};

} // namespace zserver
