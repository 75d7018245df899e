#include "core/downloads_folder.h"

#include <QDir>
#include <QStandardPaths>

QString DownloadsFolder::ofDesktop() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    return folder;
}
