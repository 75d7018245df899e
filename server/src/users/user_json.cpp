#include "users/user_json.h"

#include "files/picture_url.h"

namespace zserver {

namespace {

template <typename T> nlohmann::ordered_json orNull(const std::optional<T>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}

} // namespace

nlohmann::ordered_json UserJson::of(const UserRecord& user, const std::string& baseUrl) {
    nlohmann::ordered_json json;
    json["id"] = user.id;
    json["username"] = user.username;
    json["last_activity"] = orNull(user.lastActivity);
    json["email"] = orNull(user.email);
    if (user.profileFileId && user.profileFileName)
        json["profile_picture"] = PictureUrl::build(baseUrl, *user.profileFileId, *user.profileFileName);
    else
        json["profile_picture"] = nullptr;
    json["role"] = std::string(RoleText::of(user.role));
    json["mobile"] = orNull(user.mobile);
    json["app_version"] = orNull(user.appVersion);
    return json;
}

} // namespace zserver
