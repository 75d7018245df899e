#pragma once

#include "core/result.h"
#include "data/modules/user/remote/user_api_service.h"
#include "models/modules/user/user_api_dto.h"

#include <QList>
#include <memory>

class UserApiDataSource {
public:
    explicit UserApiDataSource(std::shared_ptr<UserApiService> service) : m_service(std::move(service)) {}

    QCoro::Task<Result<UserApiDto>> getProfile();
    QCoro::Task<Result<UserApiDto>> getUserProfile(QString id);
    QCoro::Task<Result<QList<UserApiDto>>>
    getUsers(std::optional<QString> search, std::optional<UserRole> role, std::optional<QDateTime> startDate,
             std::optional<QDateTime> endDate, InfinitePaginationParams paging);
    QCoro::Task<VoidResult> updateUser(UserEntity user);
    QCoro::Task<Result<QString>> updatePassword(QString id);
    QCoro::Task<VoidResult> updateUserProfileImage(QString filePath, QString id);
    QCoro::Task<VoidResult> deleteUser(QString id);
    QCoro::Task<VoidResult> logout();

private:
    std::shared_ptr<UserApiService> m_service;
};
