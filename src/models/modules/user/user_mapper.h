#pragma once

#include "models/modules/user/user_api_dto.h"
#include "models/modules/user/user_entity.h"
#include "models/modules/user/user_hive_dto.h"

// Between the server's, the domain's and the local form of a user. Throws DecodeError on a
// record it cannot map (an unparsable date, an entity missing what the local form needs).
class UserMapper {
public:
    static UserEntity mapApiToEntity(const UserApiDto& dto);
    static UserEntity mapHiveToEntity(const UserHiveDto& dto);
    static UserHiveDto mapEntityToHive(const UserEntity& entity);

    // Exact, case-sensitive: "ADMIN" and "SUPER_ADMIN"; anything else is a plain user.
    static UserRole userRole(const std::optional<QString>& roleText);
};
