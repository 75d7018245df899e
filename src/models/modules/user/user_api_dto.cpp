#include "models/modules/user/user_api_dto.h"

#include "core/json_reader.h"

UserApiDto UserApiDto::fromJson(const Json& json) {
    const JsonReader read(json, "user");
    return UserApiDto{read.requiredString("id"),           read.requiredString("username"),
                      read.optionalString("last_activity"), read.optionalString("email"),
                      read.optionalString("profile_picture"), read.optionalString("role"),
                      read.optionalBool("mobile"),            read.optionalString("app_version")};
}

Json UserApiDto::toJson() const {
    Json json = Json::object();
    json["id"] = toStd(id);
    json["username"] = toStd(name);
    json["last_activity"] = ::toJson(lastActivity);
    json["email"] = ::toJson(email);
    json["profile_picture"] = ::toJson(profilePicture);
    json["role"] = ::toJson(role);
    json["mobile"] = ::toJson(mobile);
    json["app_version"] = ::toJson(appVersion);
    return json;
}

QString UserApiDto::toString() const {
    const auto show = [](const std::optional<QString>& v) { return v.value_or(QStringLiteral("null")); };
    return QStringLiteral("UserApiDto(id: %1, name: %2, lastActivity: %3, email: %4, profilePicture: %5, role: %6, "
                          "mobile: %7, appVersion: %8)")
        .arg(id, name, show(lastActivity), show(email), show(profilePicture), show(role),
             mobile ? (*mobile ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"),
             show(appVersion));
}
