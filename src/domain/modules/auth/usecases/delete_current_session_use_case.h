#pragma once

#include "domain/modules/auth/repositories/auth_repository.h"

#include <memory>

class DeleteCurrentSessionUseCase {
public:
    explicit DeleteCurrentSessionUseCase(std::shared_ptr<AuthRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<> call() { return m_repository->deleteCurrentSession(); }

private:
    std::shared_ptr<AuthRepository> m_repository;
};
