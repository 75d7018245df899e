#pragma once

#include "domain/modules/user/repositories/user_repository.h"

#include <memory>

// The signed-in user's fresh profile from the server.
class GetUserUseCase {
public:
    explicit GetUserUseCase(std::shared_ptr<UserRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<Result<UserEntity>> call() { return m_repository->getUserApi(); }

private:
    std::shared_ptr<UserRepository> m_repository;
};
