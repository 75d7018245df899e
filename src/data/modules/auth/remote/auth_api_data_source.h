#pragma once

#include "core/result.h"
#include "data/modules/auth/remote/auth_api_service.h"
#include "models/modules/session/session_entity.h"
#include "models/modules/user/user_api_dto.h"

#include <memory>

class AuthApiDataSource {
public:
    explicit AuthApiDataSource(std::shared_ptr<AuthApiService> service) : m_service(std::move(service)) {}

    QCoro::Task<Result<SessionEntity>> login(QString username, QString password);
    // The new user, read from the reply's "user" member.
    QCoro::Task<Result<UserApiDto>> registerUser(QString username, std::optional<QString> password);

private:
    std::shared_ptr<AuthApiService> m_service;
};
