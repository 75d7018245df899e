#include "domain/modules/user/usecases/stream_user_use_case.h"

Stream<std::optional<UserEntity>> StreamUserUseCase::call() {
    StreamController<std::optional<UserEntity>> controller;
    forward(m_repository, controller);
    return controller.stream();
}

QCoro::Task<> StreamUserUseCase::forward(std::shared_ptr<UserRepository> repository,
                                         StreamController<std::optional<UserEntity>> controller) {
    const Result<UserEntity> profile = co_await repository->getUserApi();
    try {
        if (profile.isValue())
            co_await repository->saveUserLocal(profile.value());
        else
            co_await repository->deleteUserLocal();
    } catch (const std::exception&) {
        // A record store that cannot be written must not leave start-up waiting for a first
        // event forever: nobody counts as signed in.
        controller.add(std::nullopt);
        controller.close();
        co_return;
    }
    repository->streamUser().listen(
        [controller](const std::optional<UserEntity>& user) mutable { controller.add(user); },
        [controller]() mutable { controller.close(); });
}
