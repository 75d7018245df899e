#pragma once

#include "domain/modules/user/usecases/update_user_profile_params.h"
#include "domain/modules/user/repositories/user_repository.h"

#include <memory>

class UpdateUserProfileUseCase {
public:
    explicit UpdateUserProfileUseCase(std::shared_ptr<UserRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(UpdateUserProfileParams params) {
        return m_repository->updateUserProfileImage(params.filePath, params.id);
    }

private:
    std::shared_ptr<UserRepository> m_repository;
};
