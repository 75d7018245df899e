#pragma once

#include <QString>

#include <optional>

// Declaration order matters: role lists on screens follow it.
enum class UserRole { SUPER_ADMIN, ADMIN, USER };

inline QString userRoleName(UserRole role) {
    switch (role) {
    case UserRole::SUPER_ADMIN:
        return QStringLiteral("SUPER_ADMIN");
    case UserRole::ADMIN:
        return QStringLiteral("ADMIN");
    case UserRole::USER:
        break;
    }
    return QStringLiteral("USER");
}

// The role of an exact value name; anything else is no role.
inline std::optional<UserRole> userRoleFromName(const QString& name) {
    if (name == QLatin1String("SUPER_ADMIN"))
        return UserRole::SUPER_ADMIN;
    if (name == QLatin1String("ADMIN"))
        return UserRole::ADMIN;
    if (name == QLatin1String("USER"))
        return UserRole::USER;
    return std::nullopt;
}

inline const std::initializer_list<UserRole>& allUserRoles() {
    static const std::initializer_list<UserRole> roles{UserRole::SUPER_ADMIN, UserRole::ADMIN, UserRole::USER};
    return roles;
}
