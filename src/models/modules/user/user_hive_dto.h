#pragma once

#include <QHash>
#include <QString>
#include <optional>

// The signed-in user as kept in the record store's "user" box (record type id 1). `role`
// is the name of a UserRole value as written; turning it into a role is the mapper's job.
struct UserHiveDto {
    QString id;
    QString username;
    std::optional<QString> email;
    std::optional<QString> role;
    std::optional<QString> profilePicture;

    bool operator==(const UserHiveDto&) const = default;
};

inline size_t qHash(const UserHiveDto& user, size_t seed = 0) {
    return qHashMulti(seed, user.id, user.username, user.email.value_or(QString()), user.email.has_value(),
                      user.role.value_or(QString()), user.role.has_value(),
                      user.profilePicture.value_or(QString()), user.profilePicture.has_value());
}
