#pragma once

#include "domain/modules/auth/repositories/auth_repository.h"
#include "domain/modules/auth/usecases/register_params.h"

#include <memory>

class RegisterUseCase {
public:
    explicit RegisterUseCase(std::shared_ptr<AuthRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<Result<UserEntity>> call(RegisterParams params) {
        return m_repository->registerUser(params.username, params.password);
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};
