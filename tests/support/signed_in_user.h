#pragma once

#include "presentation/view_models/current_user.h"

namespace test_support {

// A signed-in user "ana" (identifier "1") with `role`, as AuthController would hold it.
inline CurrentUser signedInUser(UserRole role) {
    UserEntity user;
    user.id = QStringLiteral("1");
    user.username = QStringLiteral("ana");
    user.role = role;
    return CurrentUser(user);
}

} // namespace test_support
