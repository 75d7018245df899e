#include "data/modules/user/remote/user_api_service.h"

#include "core/decode_error.h"
#include "core/iso_date_time.h"
#include "data/constants/api_constants.h"

QString UserApiService::usersFilter(const std::optional<UserRole>& role,
                                    const std::optional<QDateTime>& startDate,
                                    const std::optional<QDateTime>& endDate) {
    Json filter = Json::object();
    if (role)
        filter["role"] = toStd(userRoleName(*role));
    if (startDate && endDate) {
        filter["startDate"] = toStd(IsoDateTime::formatLocal(*startDate));
        filter["endDate"] = toStd(IsoDateTime::formatLocal(endDate->addSecs(3600)));
    }
    return jsonText(filter);
}

Json UserApiService::updateBody(const UserEntity& user) {
    Json body = Json::object();
    const auto put = [&body](const char* key, const std::optional<QString>& value) {
        if (value && *value != QLatin1String("null"))
            body[key] = toStd(*value);
    };
    put("username", user.username);
    put("email", user.email);
    if (user.role)
        put("role", userRoleName(*user.role));
    return body;
}

QCoro::Task<JsonResponse> UserApiService::getProfile() {
    return m_api->getApiResponse(ApiMethods::GET, apiConstants().user.getProfileEndpoint);
}

QCoro::Task<JsonResponse> UserApiService::getUserProfile(QString id) {
    return m_api->getApiResponse(ApiMethods::GET, apiConstants().user.userProfileEndpoint(id));
}

QCoro::Task<JsonResponse> UserApiService::getUsers(std::optional<QString> search,
                                                   std::optional<UserRole> role,
                                                   std::optional<QDateTime> startDate,
                                                   std::optional<QDateTime> endDate,
                                                   InfinitePaginationParams paging) {
    Json query = Json::object();
    if (search)
        query["search"] = toStd(*search);
    query["filter"] = toStd(usersFilter(role, startDate, endDate));
    const ApiService::Args args{.params = std::move(query), .infinitePaginationParams = paging};
    return m_api->getApiResponse(ApiMethods::GET, apiConstants().user.base, args);
}

QCoro::Task<JsonResponse> UserApiService::updateUser(UserEntity user) {
    if (!user.id)
        throw DecodeError("a user to update needs an id");
    const ApiService::Args args{.params = updateBody(user)};
    return m_api->getApiResponse(ApiMethods::PUT, apiConstants().user.userProfileEndpoint(*user.id), args);
}

QCoro::Task<JsonResponse> UserApiService::updatePassword(QString id) {
    return m_api->getApiResponse(ApiMethods::PATCH, apiConstants().user.updatePasswordEndpoint(id));
}

QCoro::Task<JsonResponse> UserApiService::updateUserProfileImage(QString filePath, QString id) {
    auto form = std::make_shared<FormData>();
    form->addFile(QStringLiteral("file"), filePath);
    const ApiService::Args args{.formData = std::move(form)};
    return m_api->getApiResponse(ApiMethods::POST, apiConstants().user.userPictureEndpoint(id), args);
}

QCoro::Task<JsonResponse> UserApiService::deleteUser(QString id) {
    return m_api->getApiResponse(ApiMethods::DELETE, apiConstants().user.userProfileEndpoint(id));
}

QCoro::Task<JsonResponse> UserApiService::logout() {
    return m_api->getApiResponse(ApiMethods::GET, apiConstants().user.logoutEndpoint);
}
