#pragma once

#include <QString>

struct DownloadInstallerParams {
    // The installer's name in the feed (VersionInfo::installerName).
    QString fileName;
    // Where it is written; must not exist yet.
    QString path;

    bool operator==(const DownloadInstallerParams&) const = default;
};
