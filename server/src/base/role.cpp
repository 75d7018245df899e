#include "base/role.h"

namespace zserver {

std::string_view RoleText::of(Role role) {
    switch (role) {
    case Role::SuperAdmin:
        return "SUPER_ADMIN";
    case Role::Admin:
        return "ADMIN";
    case Role::User:
        break;
    }
    return "USER";
}

std::optional<Role> RoleText::parse(std::string_view text) {
    if (text == "SUPER_ADMIN")
        return Role::SuperAdmin;
    if (text == "ADMIN")
        return Role::Admin;
    if (text == "USER")
        return Role::User;
    return std::nullopt;
}

} // namespace zserver
