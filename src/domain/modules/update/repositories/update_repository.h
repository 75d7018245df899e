#pragma once

#include "core/result.h"
#include "models/modules/update/version_info.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The server's update feed: the version document and the installers it names. Both are read
// only for a signed-in user, with the session's token.
class UpdateRepository {
public:
    virtual ~UpdateRepository() = default;

    // The version document. Without a stored session nothing is asked and the value is absent.
    virtual QCoro::Task<Result<std::optional<VersionInfo>>> getVersionInfo() = 0;
    // Writes the installer `fileName` of the feed into `path`, a file that must not exist yet
    // (whatever lies there is never written through). After a failure `path` may hold part of
    // it; the caller removes it.
    virtual QCoro::Task<VoidResult> downloadInstaller(QString fileName, QString path) = 0;
};
