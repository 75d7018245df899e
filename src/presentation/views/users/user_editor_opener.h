#pragma once

#include "models/modules/user/user_entity.h"

#include <optional>

// Opens the user editor in a simple dialog: for `user`, or empty in its new-user mode. Nobody
// waits for the dialog; the editor reloads the users list itself.
void openUserEditor(std::optional<UserEntity> user, bool isNewUser);
