#pragma once

#include "core/app_identity.h"
#include "models/modules/update/build_info.h"
#include "models/modules/update/version_number.h"

#include <optional>

// The update feed's document: the newest build of each channel, either of which may be
// missing. Decoding throws (DecodeError) when the document is no object or a present channel
// entry is malformed; null counts as missing.
//
// The one rule for reading it: a channel follows its own entry only ("release" on the release
// channel, "test" on every other), and a published version is newer only when it compares
// greater as a VersionNumber. Read-only and never stored, it is the transfer record and the
// entity at once.
struct VersionInfo {
    std::optional<BuildInfo> test;
    std::optional<BuildInfo> release;

    // The last_version of the channel's entry; absent without that entry.
    std::optional<QString> nextVersion(AppIdentity::Channel channel) const;
    // The channel's published version, when there is one and it is a version.
    std::optional<VersionNumber> publishedVersion(AppIdentity::Channel channel) const;
    // Yes only when the channel's published version is greater than `running`; absent
    // when either is no version or nothing is published for the channel.
    std::optional<bool> needUpdate(const QString& running, AppIdentity::Channel channel) const;
    // The installer's file name of `version` on `channel`: the version, "_dev" on the test
    // channel, ".exe" ("1.4.2.exe", "1.4.2_dev.exe"). Made from the checked version alone, so
    // it holds digits, dots and that suffix only.
    static QString installerName(const VersionNumber& version, AppIdentity::Channel channel);

    static VersionInfo fromJson(const Json& json);
    // Absent channels are left out, as the feed leaves them out.
    Json toJson() const;
    QString toString() const;
    bool operator==(const VersionInfo&) const = default;
};

size_t qHash(const VersionInfo& info, size_t seed = 0);
