#pragma once

#include "data/modules/auth/local/auth_local_data_source.h"
#include "data/modules/auth/remote/auth_api_data_source.h"
#include "domain/modules/auth/repositories/auth_repository.h"

class AuthRepositoryImpl final : public AuthRepository {
public:
    AuthRepositoryImpl(std::shared_ptr<AuthApiDataSource> api, std::shared_ptr<AuthLocalDataSource> local)
        : m_api(std::move(api)), m_local(std::move(local)) {}

    QCoro::Task<Result<SessionEntity>> login(QString username, QString password) override;
    QCoro::Task<Result<UserEntity>> registerUser(QString username, std::optional<QString> password) override;
    QCoro::Task<> saveCurrentSession(SessionEntity session) override;
    QCoro::Task<std::optional<SessionEntity>> getCurrentSession() override;
    QCoro::Task<> deleteCurrentSession() override;

private:
    std::shared_ptr<AuthApiDataSource> m_api;
    std::shared_ptr<AuthLocalDataSource> m_local;
};
