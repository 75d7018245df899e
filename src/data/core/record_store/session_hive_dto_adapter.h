#pragma once

#include "data/core/record_store/type_adapter.h"
#include "models/modules/session/session_hive_dto.h"

// SessionHiveDto, type id 0: field 0 is the access token.
class SessionHiveDtoAdapter final : public RecordAdapter<SessionHiveDto> {
public:
    static constexpr int id = 0;
    int typeId() const override { return id; }

protected:
    RecordFields write(const SessionHiveDto& record) const override;
    SessionHiveDto read(const RecordFields& fields) const override;
};
