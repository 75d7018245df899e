#pragma once

#include "domain/modules/auth/repositories/auth_repository.h"
#include "domain/modules/auth/usecases/login_params.h"

#include <memory>

// Signs in and, on success, stores the new session before handing it back.
class LoginUseCase {
public:
    explicit LoginUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<Result<SessionEntity>> call(LoginParams params) {
        Result<SessionEntity> result = co_await m_repository->login(params.username, params.password);
        if (result.isValue())
            co_await m_repository->saveCurrentSession(result.value());
        co_return result;
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};
