#pragma once

#include "models/modules/user/user_entity.h"

// The signed-in user as screens read it, with the role rules.
class CurrentUser {
public:
    explicit CurrentUser(UserEntity user) : m_user(std::move(user)) {}

    const UserEntity& user() const { return m_user; }
    const std::optional<QString>& id() const { return m_user.id; }
    const std::optional<QString>& username() const { return m_user.username; }
    const std::optional<QString>& email() const { return m_user.email; }
    const std::optional<QString>& profilePicture() const { return m_user.profilePicture; }
    const std::optional<UserRole>& role() const { return m_user.role; }
    const std::optional<QDateTime>& lastActivity() const { return m_user.lastActivity; }
    const std::optional<bool>& mobile() const { return m_user.mobile; }
    const std::optional<QString>& appVersion() const { return m_user.appVersion; }
    UserEntity copyWith(const UserEntity::Changes& changes) const { return m_user.copyWith(changes); }
    Json toJson() const { return m_user.toJson(); }

    bool canEditRoles() const { return m_user.role == UserRole::SUPER_ADMIN; }
    bool canRemoveContent() const { return m_user.role == UserRole::SUPER_ADMIN; }
    // Only the two administrator roles get past the sign-in page.
    bool isAdmitted() const { return m_user.role == UserRole::SUPER_ADMIN || m_user.role == UserRole::ADMIN; }

    // Each arriving user makes a new CurrentUser, so watchers hear of it even when equal.
    bool operator==(const CurrentUser&) const { return false; }

private:
    UserEntity m_user;
};
