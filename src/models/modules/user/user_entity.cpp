#include "models/modules/user/user_entity.h"

namespace {
template <typename T>
void take(std::optional<T>& field, const UserEntity::Arg<T>& change) {
    if (change)
        field = *change;
}

Json optionalText(const std::optional<QString>& text) { return text ? Json(toStd(*text)) : Json(); }

QString show(const std::optional<QString>& text) { return text.value_or(QStringLiteral("null")); }
} // namespace

UserEntity UserEntity::copyWith(const Changes& c) const {
    UserEntity copy = *this;
    take(copy.id, c.id);
    take(copy.username, c.username);
    take(copy.email, c.email);
    take(copy.profilePicture, c.profilePicture);
    take(copy.role, c.role);
    take(copy.lastActivity, c.lastActivity);
    take(copy.mobile, c.mobile);
    take(copy.appVersion, c.appVersion);
    return copy;
}

Json UserEntity::toJson() const {
    Json json = Json::object();
    json["id"] = optionalText(id);
    json["username"] = optionalText(username);
    json["email"] = optionalText(email);
    json["profilePicture"] = optionalText(profilePicture);
    json["role"] = role ? Json(toStd(userRoleName(*role))) : Json();
    json["lastActivity"] = lastActivity ? Json(toStd(lastActivity->toString(Qt::ISODateWithMs))) : Json();
    json["mobile"] = mobile ? Json(*mobile) : Json();
    json["appVersion"] = optionalText(appVersion);
    return json;
}

QString UserEntity::toString() const {
    return QStringLiteral("UserEntity(id: %1, username: %2, email: %3, profilePicture: %4, role: %5, "
                          "lastActivity: %6, mobile: %7, appVersion: %8)")
        .arg(show(id), show(username), show(email), show(profilePicture),
             role ? QStringLiteral("UserRole.") + userRoleName(*role) : QStringLiteral("null"),
             lastActivity ? lastActivity->toString(Qt::ISODateWithMs) : QStringLiteral("null"),
             mobile ? (*mobile ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"),
             show(appVersion));
}

size_t qHash(const UserEntity& user, size_t seed) {
    return qHashMulti(seed, user.id.value_or(QString()), user.username.value_or(QString()),
                      user.email.value_or(QString()), user.profilePicture.value_or(QString()),
                      user.role ? int(*user.role) : -1, user.lastActivity.value_or(QDateTime()),
                      user.mobile ? int(*user.mobile) : -1, user.appVersion.value_or(QString()));
}
