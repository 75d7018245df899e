#pragma once

#include "base/user_record.h"

#include <cstdint>
#include <string>

namespace zserver {

// The signed-in user behind a request, with the token that proved it.
struct Caller {
    UserRecord user;
    std::string tokenId;
    std::int64_t tokenExpiresAt = 0;
};

} // namespace zserver
