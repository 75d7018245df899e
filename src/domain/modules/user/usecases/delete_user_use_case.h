#pragma once

#include "domain/modules/user/repositories/user_repository.h"

#include <memory>

class DeleteUserUseCase {
public:
    explicit DeleteUserUseCase(std::shared_ptr<UserRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(QString id) { return m_repository->deleteUser(std::move(id)); }

private:
    std::shared_ptr<UserRepository> m_repository;
};
