#pragma once

// Invented users for screenshot scenes (no server): a repository that searches and filters
// them the way the server does, and a registry holding the use cases of the users list.
#include "core/api_failure.h"
#include "core/clock.h"
#include "domain/modules/user/repositories/user_repository.h"

class ServiceRegistry;

enum class Answer { users, nothing, failure };

// Serves invented users, searched by name and filtered by role the way the server does.
class InventedUsers final : public UserRepository {
public:
    explicit InventedUsers(Answer answer) : m_answer(answer) {}

    QCoro::Task<Result<QList<UserEntity>>> getUsers(GetUsersParams filter,
                                                    InfinitePaginationParams paging) override {
        if (m_answer == Answer::failure)
            co_return Result<QList<UserEntity>>(std::make_shared<ApiFailure>(
                Json(nullptr), 500, QStringLiteral("Server error"), QStringLiteral("apiError_bad_request")));
        QList<UserEntity> page;
        if (m_answer == Answer::nothing || paging.currentPage > 1)
            co_return page;
        for (const UserEntity& user : everybody()) {
            if (filter.search && !user.username->contains(*filter.search, Qt::CaseInsensitive))
                continue;
            if (filter.role && user.role != filter.role)
                continue;
            if (filter.startDate && filter.endDate &&
                !(user.lastActivity && *user.lastActivity >= *filter.startDate &&
                  *user.lastActivity <= *filter.endDate))
                continue;
            page << user;
        }
        co_return page;
    }

    QCoro::Task<Result<UserEntity>> getUserApi() override { co_return Result<UserEntity>(UserEntity{}); }
    QCoro::Task<Result<UserEntity>> getUserProfile(QString) override {
        co_return Result<UserEntity>(UserEntity{});
    }
    QCoro::Task<VoidResult> updateUser(UserEntity) override { co_return VoidResult(Unit{}); }
    QCoro::Task<Result<QString>> updatePassword(QString) override { co_return Result<QString>(QString()); }
    QCoro::Task<VoidResult> updateUserProfileImage(QString, QString) override {
        co_return VoidResult(Unit{});
    }
    QCoro::Task<VoidResult> deleteUser(QString) override { co_return VoidResult(Unit{}); }
    QCoro::Task<VoidResult> logout() override { co_return VoidResult(Unit{}); }
    Stream<std::optional<UserEntity>> streamUser() override { return {}; }
    QCoro::Task<> saveUserLocal(UserEntity) override { co_return; }
    QCoro::Task<> deleteUserLocal() override { co_return; }

private:
    static UserEntity user(const char* id, const char* name, std::optional<UserRole> role, int minutesAgo,
                           std::optional<bool> mobile, const char* version) {
        UserEntity entity;
        entity.id = QString::fromLatin1(id);
        entity.username = QString::fromUtf8(name);
        entity.role = role;
        if (minutesAgo >= 0)
            entity.lastActivity = Clock::now().addSecs(-60LL * minutesAgo);
        entity.mobile = mobile;
        if (version)
            entity.appVersion = QString::fromLatin1(version);
        return entity;
    }
    static QList<UserEntity> everybody() {
        return {
            user("1", "Ana Kovač", UserRole::SUPER_ADMIN, 0, false, "1.4.2"),
            user("2", "Ivo Horvat", UserRole::ADMIN, 12, true, "2.4.0"),
            user("3", "Marija Novak", UserRole::USER, 185, true, "2.4.0"),
            user("4", "Luka Babić", UserRole::USER, 60 * 24 * 3, true, "2.3.7"),
            user("5", "Petra Jurić", UserRole::ADMIN, 60 * 24 * 40, false, "1.4.1"),
            user("6", "Tomislav Marić-Vuković", UserRole::USER, -1, std::nullopt, nullptr),
            user("7", "Jana Knežević", UserRole::USER, 1, true, "2.4.0"),
            user("8", "Stjepan Pavlović", UserRole::USER, 60 * 24 * 400, true, "2.0.0"),
        };
    }

    Answer m_answer;
};

// The registry a scene's users controller looks its use cases up in: the invented users only.
ServiceRegistry& inventedUsersServices(Answer answer);
