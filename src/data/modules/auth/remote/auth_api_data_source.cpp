#include "data/modules/auth/remote/auth_api_data_source.h"

#include "core/json_reader.h"
#include "data/utils/api_utils.h"
#include "models/modules/session/session_mapper.h"

QCoro::Task<Result<SessionEntity>> AuthApiDataSource::login(QString username, QString password) {
    auto service = m_service;
    return ApiUtils::guarded([service, username, password]() -> QCoro::Task<Result<SessionEntity>> {
        const JsonResponse response = co_await service->login(username, password);
        co_return co_await ApiUtils::handleAPIResponse(response, [&response]() {
            return SessionMapper::mapApiToEntity(SessionApiDto::fromJson(response.data().value_or(Json())));
        });
    });
}

QCoro::Task<Result<UserApiDto>> AuthApiDataSource::registerUser(QString username,
                                                                std::optional<QString> password) {
    auto service = m_service;
    return ApiUtils::guarded([service, username, password]() -> QCoro::Task<Result<UserApiDto>> {
        const JsonResponse response = co_await service->registerUser(username, password);
        co_return co_await ApiUtils::handleAPIResponse(response, [&response]() {
            const Json data = response.data().value_or(Json());
            const Json* user = JsonReader(data, "registration reply").find("user");
            if (!user)
                throw DecodeError("registration reply has no \"user\"");
            return UserApiDto::fromJson(*user);
        });
    });
}
