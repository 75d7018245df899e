#pragma once

#include "data/core/network/api_service.h"
#include "models/modules/user/user_entity.h"

#include <QDateTime>
#include <memory>

// The eight user requests, on the authorised main client.
class UserApiService {
public:
    explicit UserApiService(std::shared_ptr<ApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<JsonResponse> getProfile();
    QCoro::Task<JsonResponse> getUserProfile(QString id);
    QCoro::Task<JsonResponse> getUsers(std::optional<QString> search, std::optional<UserRole> role,
                                       std::optional<QDateTime> startDate, std::optional<QDateTime> endDate,
                                       InfinitePaginationParams paging);
    QCoro::Task<JsonResponse> updateUser(UserEntity user);
    QCoro::Task<JsonResponse> updatePassword(QString id);
    QCoro::Task<JsonResponse> updateUserProfileImage(QString filePath, QString id);
    QCoro::Task<JsonResponse> deleteUser(QString id);
    QCoro::Task<JsonResponse> logout();

    // The "filter" text of the users list: "role" when given, both dates only when both are
    // given, the newer one moved an hour on.
    static QString usersFilter(const std::optional<UserRole>& role, const std::optional<QDateTime>& startDate,
                               const std::optional<QDateTime>& endDate);
    // The body of an update: only the present fields, never a null or a "null".
    static Json updateBody(const UserEntity& user);

private:
    std::shared_ptr<ApiService> m_api;
};
