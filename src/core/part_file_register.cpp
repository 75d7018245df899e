#include "core/part_file_register.h"

#include "core/logging.h"
#include "core/process_liveness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
const QString noteSuffix = QStringLiteral(".note");

// "<pid>-<random>.note"; the process id tells the sweep whether the writer still runs.
const QRegularExpression& notePattern() {
    static const QRegularExpression pattern(QStringLiteral("^([1-9][0-9]{0,9})-[0-9a-f]{8}\\.note$"));
    return pattern;
}
} // namespace

QString PartFileRegister::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/pending");
}

bool PartFileRegister::isPartFileName(const QString& fileName) {
    return fileName.size() > 6 && fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(QStringLiteral(".part")) &&
           !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'));
}

PartFileRegister::PartFileRegister(QString folder) : m_folder(std::move(folder)) {}

QString PartFileRegister::note(const QString& partPath) const {
    if (!isPartFileName(QFileInfo(partPath).fileName()))
        return {};
    if (!QDir().mkpath(m_folder)) {
        qCWarning(lcStore) << "the notes of unfinished downloads cannot be kept";
        return {};
    }
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QString id = QStringLiteral("%1-%2")
                               .arg(ProcessLiveness::currentPid())
                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        QFile file(QDir(m_folder).filePath(id + noteSuffix));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            continue;
        // The closing line break marks a complete note: one cut short by a kill names no file.
        const QByteArray line = QFile::encodeName(QFileInfo(partPath).absoluteFilePath()) + '\n';
        if (file.write(line) == line.size() && file.flush())
            return id;
        file.close();
        file.remove();
        break;
    }
    qCWarning(lcStore) << "an unfinished download could not be noted";
    return {};
}

void PartFileRegister::drop(const QString& id) const {
    if (!id.isEmpty())
        QFile::remove(QDir(m_folder).filePath(id + noteSuffix));
}

QStringList PartFileRegister::sweep() const {
    QStringList removed;
    const QDir dir(m_folder);
    if (!dir.exists())
        return removed;
    const QFileInfoList notes = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : notes) {
        const QRegularExpressionMatch match = notePattern().match(info.fileName());
        if (!match.hasMatch() || ProcessLiveness::isRunning(match.captured(1).toLongLong()))
            continue;
        QFile note(info.absoluteFilePath());
        QByteArray content;
        if (note.open(QIODevice::ReadOnly))
            content = note.read(64 * 1024);
        note.close();
        if (content.endsWith('\n')) {
            const QFileInfo part(QFile::decodeName(content.chopped(1)));
            // Only a plain file with a work file's name goes; a link or a folder planted under
            // that name, or anything else, stays where it is.
            if (part.isAbsolute() && isPartFileName(part.fileName()) && part.isFile() && !part.isSymLink() &&
                QFile::remove(part.absoluteFilePath()))
                removed << part.absoluteFilePath();
        }
        note.remove();
    }
    return removed;
}
