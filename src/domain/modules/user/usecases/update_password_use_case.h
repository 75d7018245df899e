#pragma once

#include "domain/modules/user/repositories/user_repository.h"

#include <memory>

// The server generates a new password for the user and returns it.
class UpdatePasswordUseCase {
public:
    explicit UpdatePasswordUseCase(std::shared_ptr<UserRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<Result<QString>> call(QString id) { return m_repository->updatePassword(std::move(id)); }

private:
    std::shared_ptr<UserRepository> m_repository;
};
