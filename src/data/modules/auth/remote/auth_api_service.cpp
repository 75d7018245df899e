#include "data/modules/auth/remote/auth_api_service.h"

#include "data/constants/api_constants.h"

QCoro::Task<JsonResponse> AuthApiService::login(QString username, QString password) {
    Json body{{"username", toStd(username)}, {"password", toStd(password)}};
    return m_api->getApiResponse(ApiMethods::POST, apiConstants().auth.loginEndpoint, {.params = body});
}

QCoro::Task<JsonResponse> AuthApiService::registerUser(QString username, std::optional<QString> password) {
    Json body{{"username", toStd(username)}};
    if (password)
        body["password"] = toStd(*password);
    return m_api->getApiResponse(ApiMethods::POST, apiConstants().auth.registerEndpoint, {.params = body});
}
