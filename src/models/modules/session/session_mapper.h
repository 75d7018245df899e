#pragma once

#include "models/modules/session/session_api_dto.h"
#include "models/modules/session/session_entity.h"
#include "models/modules/session/session_hive_dto.h"

class SessionMapper {
public:
    static SessionEntity mapApiToEntity(const SessionApiDto& dto) { return {dto.accessToken}; }
    static SessionHiveDto mapEntityToHive(const SessionEntity& entity) { return {entity.accessToken}; }
    static SessionEntity mapHiveToEntity(const SessionHiveDto& dto) { return {dto.accessToken}; }
};
