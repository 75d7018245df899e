#pragma once

#include "data/core/record_store/type_adapter.h"
#include "models/modules/user/user_hive_dto.h"

// UserHiveDto, type id 1: id, username, email, role, profilePicture as fields 0..4; the
// last three are always written, as absent when they have no value.
class UserHiveDtoAdapter final : public RecordAdapter<UserHiveDto> {
public:
    static constexpr int id = 1;
    int typeId() const override { return id; }

protected:
    RecordFields write(const UserHiveDto& record) const override;
    UserHiveDto read(const RecordFields& fields) const override;
};
