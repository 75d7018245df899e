#pragma once

#include "base/user_record.h"

#include <nlohmann/json.hpp>
#include <string>

namespace zserver {

// The user object on the wire: "id", "username", "last_activity", "email", "profile_picture",
// "role", "mobile", "app_version" — in this order, absent values as null.
class UserJson {
public:
    static nlohmann::ordered_json of(const UserRecord& user, const std::string& baseUrl);
};

} // namespace zserver
