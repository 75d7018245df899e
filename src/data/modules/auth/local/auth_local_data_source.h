#pragma once

#include "models/modules/session/session_hive_dto.h"

#include <QCoroTask>

#include <optional>

// Keeps the session box: at most one session, under the key "session". A failure of the
// record store is thrown to the caller. Virtual so that tests can stand in for the store.
class AuthLocalDataSource {
public:
    virtual ~AuthLocalDataSource() = default;

    virtual QCoro::Task<std::optional<SessionHiveDto>> getSession();
    // Clears the box first, so the box never holds two sessions.
    virtual QCoro::Task<> saveSession(SessionHiveDto session);
    virtual QCoro::Task<> deleteSession();
};
