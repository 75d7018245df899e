#pragma once

#include "base/role.h"

#include <optional>
#include <string>

namespace zserver {

// One page of the users list with its conditions, as read from the request.
struct UserQuery {
    std::optional<std::string> search; // case-folded; matches name or e-mail
    std::optional<Role> role;
    std::optional<std::string> activeFrom; // UTC ISO texts bounding last_activity
    std::optional<std::string> activeTo;
    int limit = 20;
    int offset = 0;
};

} // namespace zserver
