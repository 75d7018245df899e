#pragma once

#include "domain/modules/user/repositories/user_repository.h"

#include <memory>

// One page of the users list.
class GetUsersUseCase {
public:
    explicit GetUsersUseCase(std::shared_ptr<UserRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<Result<QList<UserEntity>>> call(GetUsersParams params,
                                                InfinitePaginationParams infinitePaginationParams) {
        return m_repository->getUsers(std::move(params), infinitePaginationParams);
    }

private:
    std::shared_ptr<UserRepository> m_repository;
};
