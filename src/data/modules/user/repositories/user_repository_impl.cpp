#include "data/modules/user/repositories/user_repository_impl.h"

#include "core/local_failure.h"
#include "models/modules/user/user_mapper.h"

namespace {
// Maps a successful transfer record; a mapping exception becomes a LocalFailure.
template <typename From, typename Map>
auto mapped(const Result<From>& result, Map map) -> Result<std::invoke_result_t<Map, const From&>> {
    if (result.isFailure())
        return result.failure();
    try {
        return map(result.value());
    } catch (const std::exception& error) {
        return std::make_shared<LocalFailure>(error);
    }
}
} // namespace

QCoro::Task<Result<UserEntity>> UserRepositoryImpl::getUserApi() {
    co_return mapped(co_await m_api->getProfile(), &UserMapper::mapApiToEntity);
}

QCoro::Task<Result<UserEntity>> UserRepositoryImpl::getUserProfile(QString id) {
    co_return mapped(co_await m_api->getUserProfile(std::move(id)), &UserMapper::mapApiToEntity);
}

QCoro::Task<Result<QList<UserEntity>>> UserRepositoryImpl::getUsers(GetUsersParams filter,
                                                                    InfinitePaginationParams paging) {
    const auto page =
        co_await m_api->getUsers(filter.search, filter.role, filter.startDate, filter.endDate, paging);
    co_return mapped(page, [](const QList<UserApiDto>& users) {
        QList<UserEntity> entities;
        entities.reserve(users.size());
        for (const UserApiDto& user : users)
            entities << UserMapper::mapApiToEntity(user);
        return entities;
    });
}

QCoro::Task<VoidResult> UserRepositoryImpl::updateUser(UserEntity user) {
    return m_api->updateUser(std::move(user));
}

QCoro::Task<Result<QString>> UserRepositoryImpl::updatePassword(QString id) {
    return m_api->updatePassword(std::move(id));
}

QCoro::Task<VoidResult> UserRepositoryImpl::updateUserProfileImage(QString filePath, QString id) {
    return m_api->updateUserProfileImage(std::move(filePath), std::move(id));
}

QCoro::Task<VoidResult> UserRepositoryImpl::deleteUser(QString id) {
    return m_api->deleteUser(std::move(id));
}

QCoro::Task<VoidResult> UserRepositoryImpl::logout() {
    return m_api->logout();
}

Stream<std::optional<UserEntity>> UserRepositoryImpl::streamUser() {
    StreamController<std::optional<UserEntity>> mappedStream;
    m_local->streamUser().listen(
        [mappedStream](const std::optional<UserHiveDto>& user) mutable {
            mappedStream.add(user ? std::optional<UserEntity>(UserMapper::mapHiveToEntity(*user))
                                  : std::nullopt);
        },
        [mappedStream]() mutable { mappedStream.close(); });
    return mappedStream.stream();
}

QCoro::Task<> UserRepositoryImpl::saveUserLocal(UserEntity user) {
    co_await m_local->saveUser(UserMapper::mapEntityToHive(user));
}

QCoro::Task<> UserRepositoryImpl::deleteUserLocal() {
    co_await m_local->deleteUser();
}
