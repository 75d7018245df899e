#pragma once

#include "data/core/network/api_service.h"

#include <memory>

// The two requests that carry no token: sign-in and registration.
class AuthApiService {
public:
    explicit AuthApiService(std::shared_ptr<ApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<JsonResponse> login(QString username, QString password);
    // "password" is left out of the body when absent.
    QCoro::Task<JsonResponse> registerUser(QString username, std::optional<QString> password);

private:
    std::shared_ptr<ApiService> m_api;
};
