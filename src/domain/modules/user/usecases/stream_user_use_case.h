#pragma once

#include "domain/modules/user/repositories/user_repository.h"

#include <memory>

// The signed-in user as a stream. Its first event comes only after the profile request has
// finished and the local record has been refreshed (or deleted, when the request failed);
// afterwards every save or delete of the local record follows.
class StreamUserUseCase {
public:
    explicit StreamUserUseCase(std::shared_ptr<UserRepository> repository)
        : m_repository(std::move(repository)) {}

    Stream<std::optional<UserEntity>> call();

private:
    static QCoro::Task<> forward(std::shared_ptr<UserRepository> repository,
                                 StreamController<std::optional<UserEntity>> controller);

    std::shared_ptr<UserRepository> m_repository;
};
