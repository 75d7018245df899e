#pragma once

#include "core/result.h"
#include "models/modules/session/session_entity.h"
#include "models/modules/user/user_entity.h"

#include <QCoroTask>
#include <optional>

class AuthRepository {
public:
    virtual ~AuthRepository() = default;

    virtual QCoro::Task<Result<SessionEntity>> login(QString username, QString password) = 0;
    virtual QCoro::Task<Result<UserEntity>> registerUser(QString username,
                                                         std::optional<QString> password) = 0;

    // The local side throws when the record store fails; the caller sees an exception.
    virtual QCoro::Task<> saveCurrentSession(SessionEntity session) = 0;
    virtual QCoro::Task<std::optional<SessionEntity>> getCurrentSession() = 0;
    virtual QCoro::Task<> deleteCurrentSession() = 0;
};
