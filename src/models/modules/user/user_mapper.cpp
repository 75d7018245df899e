#include "models/modules/user/user_mapper.h"

#include "core/decode_error.h"
#include "core/iso_date_time.h"

UserRole UserMapper::userRole(const std::optional<QString>& roleText) {
    if (roleText == QLatin1String("ADMIN"))
        return UserRole::ADMIN;
    if (roleText == QLatin1String("SUPER_ADMIN"))
        return UserRole::SUPER_ADMIN;
    return UserRole::USER;
}

UserEntity UserMapper::mapApiToEntity(const UserApiDto& dto) {
    UserEntity user;
    user.id = dto.id;
    user.username = dto.name;
    user.email = dto.email;
    user.profilePicture = dto.profilePicture;
    user.mobile = dto.mobile;
    user.appVersion = dto.appVersion;
    if (dto.lastActivity)
        user.lastActivity = IsoDateTime::parse(*dto.lastActivity);
    user.role = userRole(dto.role);
    return user;
}

UserEntity UserMapper::mapHiveToEntity(const UserHiveDto& dto) {
    UserEntity user;
    user.id = dto.id;
    user.username = dto.username;
    user.email = dto.email;
    user.profilePicture = dto.profilePicture;
    user.role = userRole(dto.role);
    return user;
}

UserHiveDto UserMapper::mapEntityToHive(const UserEntity& entity) {
    if (!entity.id || !entity.username || !entity.role)
        throw DecodeError("a stored user needs an id, a name and a role");
    return UserHiveDto{*entity.id, *entity.username, entity.email, userRoleName(*entity.role), entity.profilePicture};
}
