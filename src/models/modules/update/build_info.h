#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

// One channel's newest published build in the update feed. Decoding throws (DecodeError) when
// "last_version" or "changes" is missing or of the wrong kind; the version text itself is
// checked where it is compared (VersionNumber).
struct BuildInfo {
    QString lastVersion; // "last_version"
    QList<QString> changes; // carried along, never shown

    static BuildInfo fromJson(const Json& json);
    Json toJson() const;
    QString toString() const;
    bool operator==(const BuildInfo&) const = default;
};

size_t qHash(const BuildInfo& build, size_t seed = 0);
