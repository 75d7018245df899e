#pragma once

#include "domain/modules/user/repositories/user_repository.h"

#include <memory>

// Tells the server; the local user record stays.
class LogoutUseCase {
public:
    explicit LogoutUseCase(std::shared_ptr<UserRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call() { return m_repository->logout(); }

private:
    std::shared_ptr<UserRepository> m_repository;
};
