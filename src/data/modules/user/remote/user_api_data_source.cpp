#include "data/modules/user/remote/user_api_data_source.h"

#include "core/json_reader.h"
#include "data/utils/api_utils.h"

namespace {
// Sends with `send` and decodes a 2xx reply with `decode(data)`, all inside the guard that
// turns exceptions into a LocalFailure.
template <typename T, typename Send, typename Decode> QCoro::Task<Result<T>> call(Send send, Decode decode) {
    return ApiUtils::guarded([send, decode]() -> QCoro::Task<Result<T>> {
        const JsonResponse response = co_await send();
        co_return co_await ApiUtils::handleAPIResponse(
            response, [&response, &decode]() -> T { return decode(response.data().value_or(Json())); });
    });
}

const auto oneUser = [](const Json& data) { return UserApiDto::fromJson(data); };
const auto nothing = [](const Json&) { return Unit{}; };
} // namespace

QCoro::Task<Result<UserApiDto>> UserApiDataSource::getProfile() {
    auto service = m_service;
    return call<UserApiDto>([service] { return service->getProfile(); }, oneUser);
}

QCoro::Task<Result<UserApiDto>> UserApiDataSource::getUserProfile(QString id) {
    auto service = m_service;
    return call<UserApiDto>([service, id] { return service->getUserProfile(id); }, oneUser);
}

QCoro::Task<Result<QList<UserApiDto>>> UserApiDataSource::getUsers(std::optional<QString> search,
                                                                   std::optional<UserRole> role,
                                                                   std::optional<QDateTime> startDate,
                                                                   std::optional<QDateTime> endDate,
                                                                   InfinitePaginationParams paging) {
    auto service = m_service;
    return call<QList<UserApiDto>>(
        [=] { return service->getUsers(search, role, startDate, endDate, paging); },
        [](const Json& data) {
            const Json* list = JsonReader(data, "users reply").find("data");
            if (!list || !list->is_array())
                throw DecodeError("users reply has no \"data\" list");
            QList<UserApiDto> users;
            for (const Json& item : *list)
                users << UserApiDto::fromJson(item);
            return users;
        });
}

QCoro::Task<VoidResult> UserApiDataSource::updateUser(UserEntity user) {
    auto service = m_service;
    return call<Unit>([service, user] { return service->updateUser(user); }, nothing);
}

QCoro::Task<Result<QString>> UserApiDataSource::updatePassword(QString id) {
    auto service = m_service;
    return call<QString>(
        [service, id] { return service->updatePassword(id); },
        [](const Json& data) { return JsonReader(data, "password reply").requiredString("secret_phrase"); });
}

QCoro::Task<VoidResult> UserApiDataSource::updateUserProfileImage(QString filePath, QString id) {
    auto service = m_service;
    return call<Unit>([service, filePath, id] { return service->updateUserProfileImage(filePath, id); },
                      nothing);
}

QCoro::Task<VoidResult> UserApiDataSource::deleteUser(QString id) {
    auto service = m_service;
    return call<Unit>([service, id] { return service->deleteUser(id); }, nothing);
}

QCoro::Task<VoidResult> UserApiDataSource::logout() {
    auto service = m_service;
    return call<Unit>([service] { return service->logout(); }, nothing);
}
