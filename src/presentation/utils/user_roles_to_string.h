#pragma once

#include "models/modules/user/user_role.h"

#include <QString>
#include <optional>

// The display text of a role in the current language; no role reads as a plain user.
QString userRoleToText(std::optional<UserRole> role);
