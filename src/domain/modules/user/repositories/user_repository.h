#pragma once

#include "core/result.h"
#include "core/stream.h"
#include "domain/modules/user/usecases/get_users_params.h"
#include "models/common/infinite_pagination_params.h"
#include "models/modules/user/user_entity.h"

#include <QCoroTask>
#include <QList>

class UserRepository {
public:
    virtual ~UserRepository() = default;

    virtual QCoro::Task<Result<UserEntity>> getUserApi() = 0;
    virtual QCoro::Task<Result<UserEntity>> getUserProfile(QString id) = 0;
    virtual QCoro::Task<Result<QList<UserEntity>>> getUsers(GetUsersParams filter,
                                                            InfinitePaginationParams paging) = 0;
    virtual QCoro::Task<VoidResult> updateUser(UserEntity user) = 0;
    virtual QCoro::Task<Result<QString>> updatePassword(QString id) = 0;
    virtual QCoro::Task<VoidResult> updateUserProfileImage(QString filePath, QString id) = 0;
    virtual QCoro::Task<VoidResult> deleteUser(QString id) = 0;
    virtual QCoro::Task<VoidResult> logout() = 0;

    // The signed-in user kept locally: every save or delete is published on the newest stream.
    virtual Stream<std::optional<UserEntity>> streamUser() = 0;
    virtual QCoro::Task<> saveUserLocal(UserEntity user) = 0;
    virtual QCoro::Task<> deleteUserLocal() = 0;
};
