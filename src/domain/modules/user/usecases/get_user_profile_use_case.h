#pragma once

#include "domain/modules/user/repositories/user_repository.h"

#include <memory>

class GetUserProfileUseCase {
public:
    explicit GetUserProfileUseCase(std::shared_ptr<UserRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<Result<UserEntity>> call(QString id) { return m_repository->getUserProfile(std::move(id)); }

private:
    std::shared_ptr<UserRepository> m_repository;
};
