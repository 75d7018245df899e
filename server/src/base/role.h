#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zserver {

// The three account roles, in falling order of rights. The texts are those on the wire.
enum class Role { SuperAdmin, Admin, User };

class RoleText {
public:
    static std::string_view of(Role role);
    // Exact, case-sensitive match of "SUPER_ADMIN", "ADMIN" or "USER".
    static std::optional<Role> parse(std::string_view text);
    // True when `role` has at least the rights of `minimum`.
    static bool atLeast(Role role, Role minimum) { return int(role) <= int(minimum); }
};

} // namespace zserver
