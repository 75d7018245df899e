#include "presentation/utils/user_roles_to_string.h"

#include "presentation/localization/localization.h"

QString userRoleToText(std::optional<UserRole> role) {
    if (role == UserRole::SUPER_ADMIN)
        return translate("supervisor");
    if (role == UserRole::ADMIN)
        return translate("admin");
    return translate("user");
}
