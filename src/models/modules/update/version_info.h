#pragma once

#include "models/modules/update/build_info.h"

#include <optional>

// The update feed's document: the newest build of each channel, either of which may be
// missing. Decoding throws (DecodeError) when the document is no object or a present channel
// entry is malformed; null counts as missing.
struct VersionInfo {
    std::optional<BuildInfo> test;
    std::optional<BuildInfo> release;

    static VersionInfo fromJson(const Json& json);
    // Absent channels are left out, as the feed leaves them out.
    Json toJson() const;
    QString toString() const;
    bool operator==(const VersionInfo&) const = default;
};

size_t qHash(const VersionInfo& info, size_t seed = 0);
