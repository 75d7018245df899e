#pragma once

#include "domain/modules/auth/repositories/auth_repository.h"

#include <memory>

class GetSessionUseCase {
public:
    explicit GetSessionUseCase(std::shared_ptr<AuthRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<std::optional<SessionEntity>> call() { return m_repository->getCurrentSession(); }

private:
    std::shared_ptr<AuthRepository> m_repository;
};
