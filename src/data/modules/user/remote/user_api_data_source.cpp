#include "data/modules/user/remote/user_api_data_source.h"

#include "core/json_reader.h"
#include "data/utils/api_decoding.h"

namespace {
const auto oneUser = [](const std::optional<Json>& data) { return UserApiDto::fromJson(data.value_or(Json())); };
} // namespace

QCoro::Task<Result<UserApiDto>> UserApiDataSource::getProfile() {
    auto service = m_service;
    return ApiDecoding::sendAndDecode<UserApiDto>([service] { return service->getProfile(); }, oneUser);
}

QCoro::Task<Result<UserApiDto>> UserApiDataSource::getUserProfile(QString id) {
    auto service = m_service;
    return ApiDecoding::sendAndDecode<UserApiDto>([service, id] { return service->getUserProfile(id); }, oneUser);
}

QCoro::Task<Result<QList<UserApiDto>>> UserApiDataSource::getUsers(std::optional<QString> search,
                                                                   std::optional<UserRole> role,
                                                                   std::optional<QDateTime> startDate,
                                                                   std::optional<QDateTime> endDate,
                                                                   InfinitePaginationParams paging) {
    auto service = m_service;
    return ApiDecoding::sendAndDecode<QList<UserApiDto>>(
        [=] { return service->getUsers(search, role, startDate, endDate, paging); },
        [](const std::optional<Json>& data) { return ApiDecoding::dataList<UserApiDto>(data, "users reply"); });
}

QCoro::Task<VoidResult> UserApiDataSource::updateUser(UserEntity user) {
    auto service = m_service;
    return ApiDecoding::sendOnly([service, user] { return service->updateUser(user); });
}

QCoro::Task<Result<QString>> UserApiDataSource::updatePassword(QString id) {
    auto service = m_service;
    return ApiDecoding::sendAndDecode<QString>([service, id] { return service->updatePassword(id); },
                                               [](const std::optional<Json>& data) {
                                                   const Json body = data.value_or(Json());
                                                   return JsonReader(body, "password reply").requiredString("secret_phrase");
                                               });
}

QCoro::Task<VoidResult> UserApiDataSource::updateUserProfileImage(QString filePath, QString id) {
    auto service = m_service;
    return ApiDecoding::sendOnly(
        [service, filePath, id] { return service->updateUserProfileImage(filePath, id); });
}

QCoro::Task<VoidResult> UserApiDataSource::deleteUser(QString id) {
    auto service = m_service;
    return ApiDecoding::sendOnly([service, id] { return service->deleteUser(id); });
}

QCoro::Task<VoidResult> UserApiDataSource::logout() {
    auto service = m_service;
    return ApiDecoding::sendOnly([service] { return service->logout(); });
}
