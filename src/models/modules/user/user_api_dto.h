#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

// A user as the server sends it. Decoding requires "id" and "username" as texts and every
// other present member to have its type.
struct UserApiDto {
    QString id;
    QString name;
    std::optional<QString> lastActivity;
    std::optional<QString> email;
    std::optional<QString> profilePicture;
    std::optional<QString> role;
    std::optional<bool> mobile;
    std::optional<QString> appVersion;

    static UserApiDto fromJson(const Json& json);
    Json toJson() const;
    QString toString() const;
    bool operator==(const UserApiDto&) const = default;
};
