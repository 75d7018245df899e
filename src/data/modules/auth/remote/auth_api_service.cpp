#include "data/modules/auth/remote/auth_api_service.h"

#include "data/constants/api_constants.h"

QCoro::Task<JsonResponse> AuthApiService::login(QString username, QString password) {
    // Named, as everywhere: clang 14 cannot pick the overload for a designated initializer
    // written in the call.
    const ApiService::Args args{.params = Json{{"username", toStd(username)}, {"password", toStd(password)}}};
    return m_api->getApiResponse(ApiMethods::POST, apiConstants().auth.loginEndpoint, args);
}

QCoro::Task<JsonResponse> AuthApiService::registerUser(QString username, std::optional<QString> password) {
    Json body{{"username", toStd(username)}};
    if (password)
        body["password"] = toStd(*password);
    const ApiService::Args args{.params = std::move(body)};
    return m_api->getApiResponse(ApiMethods::POST, apiConstants().auth.registerEndpoint, args);
}
