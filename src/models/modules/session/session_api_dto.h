#pragma once

#include "core/json_reader.h"

// The session as the server sends it: {"access_token": token}.
struct SessionApiDto {
    QString accessToken;

    static SessionApiDto fromJson(const Json& json) {
        return SessionApiDto{JsonReader(json, "session").requiredString("access_token")};
    }
    Json toJson() const { return Json{{"access_token", toStd(accessToken)}}; }
    QString toString() const { return QStringLiteral("SessionApiDto(accessToken: %1)").arg(accessToken); }
    bool operator==(const SessionApiDto&) const = default;
};
