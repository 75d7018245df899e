#pragma once

#include "data/modules/user/local/user_local_data_source.h"
#include "data/modules/user/remote/user_api_data_source.h"
#include "domain/modules/user/repositories/user_repository.h"

class UserRepositoryImpl final : public UserRepository {
public:
    UserRepositoryImpl(std::shared_ptr<UserApiDataSource> api, std::shared_ptr<UserLocalDataSource> local)
        : m_api(std::move(api)), m_local(std::move(local)) {}

    QCoro::Task<Result<UserEntity>> getUserApi() override;
    QCoro::Task<Result<UserEntity>> getUserProfile(QString id) override;
    QCoro::Task<Result<QList<UserEntity>>> getUsers(GetUsersParams filter, InfinitePaginationParams paging) override;
    QCoro::Task<VoidResult> updateUser(UserEntity user) override;
    QCoro::Task<Result<QString>> updatePassword(QString id) override;
    QCoro::Task<VoidResult> updateUserProfileImage(QString filePath, QString id) override;
    QCoro::Task<VoidResult> deleteUser(QString id) override;
    QCoro::Task<VoidResult> logout() override;

    Stream<std::optional<UserEntity>> streamUser() override;
    QCoro::Task<> saveUserLocal(UserEntity user) override;
    QCoro::Task<> deleteUserLocal() override;

private:
    std::shared_ptr<UserApiDataSource> m_api;
    std::shared_ptr<UserLocalDataSource> m_local;
};
