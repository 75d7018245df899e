#include "data/modules/auth/repositories/auth_repository_impl.h"

#include "core/local_failure.h"
#include "models/modules/session/session_mapper.h"
#include "models/modules/user/user_mapper.h"

#include <stdexcept>

namespace {
// A record-store failure reaches the caller as a general exception that carries where it
// happened, not as a result.
[[noreturn]] void rethrowWithTrace(const std::exception& error) {
    throw std::runtime_error(std::string(error.what()) + "\n" +
                             StackTrace::current().toString().toStdString());
}
} // namespace

QCoro::Task<Result<SessionEntity>> AuthRepositoryImpl::login(QString username, QString password) {
    return m_api->login(std::move(username), std::move(password));
}

QCoro::Task<Result<UserEntity>> AuthRepositoryImpl::registerUser(QString username,
                                                                 std::optional<QString> password) {
    const Result<UserApiDto> result = co_await m_api->registerUser(std::move(username), std::move(password));
    if (result.isFailure())
        co_return result.failure();
    try {
        co_return UserMapper::mapApiToEntity(result.value());
    } catch (const std::exception& error) {
        co_return std::make_shared<LocalFailure>(error);
    }
}

QCoro::Task<> AuthRepositoryImpl::saveCurrentSession(SessionEntity session) {
    try {
        co_await m_local->saveSession(SessionMapper::mapEntityToHive(session));
    } catch (const std::exception& error) {
        rethrowWithTrace(error);
    }
}

QCoro::Task<std::optional<SessionEntity>> AuthRepositoryImpl::getCurrentSession() {
    try {
        const std::optional<SessionHiveDto> stored = co_await m_local->getSession();
        co_return stored ? std::optional<SessionEntity>(SessionMapper::mapHiveToEntity(*stored))
                         : std::nullopt;
    } catch (const std::exception& error) {
        rethrowWithTrace(error);
    }
}

QCoro::Task<> AuthRepositoryImpl::deleteCurrentSession() {
    try {
        co_await m_local->deleteSession();
    } catch (const std::exception& error) {
        rethrowWithTrace(error);
    }
}
