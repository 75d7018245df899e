#include "core/leftover_sweeper.h"

#include "core/logging.h"
#include "core/part_file_register.h"
#include "core/private_temp_folder.h"
#include "core/process_liveness.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLockFile>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {
bool ownedByThisUser(const QFileInfo& info) {
#ifdef Q_OS_WIN
    Q_UNUSED(info);
    return true; // the temporary folder is the user's own
#else
    return info.ownerId() == ::getuid();
#endif
}
} // namespace

QStringList LeftoverSweeper::sweep(const Places& places) {
    QStringList removed = sweepTempFolders(places.tempRoot);
    if (!places.partNotes.isEmpty())
        removed += PartFileRegister(places.partNotes).sweep();
    for (const WorkFiles& place : places.workFiles)
        removed += sweepWorkFiles(place);
    if (!removed.isEmpty())
        qCInfo(lcStartup) << "removed" << removed.size() << "leftovers of an earlier run";
    return removed;
}

QStringList LeftoverSweeper::sweepTempFolders(const QString& root) {
    QStringList removed;
    if (root.isEmpty())
        return removed;
    const qint64 self = ProcessLiveness::currentPid();
    // The shared temporary folder can hold thousands of entries: only our prefix is looked
    // at closer, and nothing is sorted.
    QFileInfoList entries;
    QDirIterator candidates(root, {QStringLiteral("zelmo-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    while (candidates.hasNext()) {
        candidates.next();
        entries << candidates.fileInfo();
    }
    for (const QFileInfo& info : entries) {
        const std::optional<qint64> owner = PrivateTempFolder::ownerOf(info.fileName());
        if (!owner || *owner == self || info.isSymLink() || !ownedByThisUser(info) ||
            ProcessLiveness::isRunning(*owner))
            continue;
        if (QDir(info.absoluteFilePath()).removeRecursively())
            removed << info.absoluteFilePath();
        else
            qCWarning(lcStartup) << "a temporary folder of an earlier run cannot be removed";
    }
    return removed;
}

QStringList LeftoverSweeper::sweepWorkFiles(const WorkFiles& place) {
    QStringList removed;
    const QDir dir(place.folder);
    if (place.folder.isEmpty() || !dir.exists())
        return removed;
    const QRegularExpression whole(QRegularExpression::anchoredPattern(place.leftoverName.pattern()),
                                   place.leftoverName.patternOptions());
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : entries)
        if (whole.match(info.fileName()).hasMatch() && QFile::remove(info.absoluteFilePath()))
            removed << info.absoluteFilePath();
    if (!place.lockFileName.isEmpty()) {
        const QString path = dir.filePath(place.lockFileName);
        if (QFileInfo::exists(path)) {
            // Taking the lock removes it when its owner is gone; letting go removes the file.
            QLockFile lock(path);
            if (lock.tryLock(0)) {
                lock.unlock();
                removed << path;
            }
        }
    }
    return removed;
}
