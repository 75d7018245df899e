#include "domain/modules/user/usecases/stream_user_use_case.h"

Stream<std::optional<UserEntity>> StreamUserUseCase::call() {
    StreamController<std::optional<UserEntity>> controller;
    forward(m_repository, controller);
    return controller.stream();
}

QCoro::Task<> StreamUserUseCase::forward(std::shared_ptr<UserRepository> repository,
                                         StreamController<std::optional<UserEntity>> controller) {
    const Result<UserEntity> profile = co_await repository->getUserApi();
    // A newer stream has replaced this one while the profile was on its way: this reply
    // belongs to a sign-in that is over, and storing it would hand the newer stream's
    // listener the wrong user.
    if (controller.isCancelled())
        co_return;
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
    // Opening the local stream retires the newest one, so a replaced stream must not.
    if (controller.isCancelled())
        co_return;
    repository->streamUser().listen(
        [controller](const std::optional<UserEntity>& user) mutable { controller.add(user); },
        [controller]() mutable { controller.close(); });
}
