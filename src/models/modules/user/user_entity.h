#pragma once

#include "core/json.h"
#include "models/modules/user/user_role.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

// The user as controllers and screens see it. Every field may be absent.
struct UserEntity {
    std::optional<QString> id;
    std::optional<QString> username;
    std::optional<QString> email;
    std::optional<QString> profilePicture;
    std::optional<UserRole> role;
    std::optional<QDateTime> lastActivity;
    std::optional<bool> mobile;
    std::optional<QString> appVersion;

    bool operator==(const UserEntity&) const = default;

    // copyWith: an argument left out keeps the old value; one given replaces it, also by null.
    template <typename T>
    using Arg = std::optional<std::optional<T>>;
    struct Changes {
        Arg<QString> id = {};
        Arg<QString> username = {};
        Arg<QString> email = {};
        Arg<QString> profilePicture = {};
        Arg<UserRole> role = {};
        Arg<QDateTime> lastActivity = {};
        Arg<bool> mobile = {};
        Arg<QString> appVersion = {};
    };
    UserEntity copyWith(const Changes& changes) const;

    Json toJson() const;
    QString toString() const;
};

size_t qHash(const UserEntity& user, size_t seed = 0);
