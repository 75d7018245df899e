#pragma once

#include "domain/modules/user/repositories/user_repository.h"

#include <memory>

class UpdateUserUseCase {
public:
    explicit UpdateUserUseCase(std::shared_ptr<UserRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(UserEntity user) { return m_repository->updateUser(std::move(user)); }

private:
    std::shared_ptr<UserRepository> m_repository;
};
