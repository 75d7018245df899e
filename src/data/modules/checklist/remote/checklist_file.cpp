#include "data/modules/checklist/remote/checklist_file.h"

#include "data/modules/bundle/remote/local_file_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

quint32 ChecklistFile::numberAt(qint64 microsSinceEpoch) {
    // An arithmetic shift of a signed value, as the number has always been made.
    return quint32((microsSinceEpoch ^ (microsSinceEpoch >> 30)) & qint64(numberMask));
}

QString ChecklistFile::nameFor(const std::optional<QString>& jobNumber, quint32 number) {
    const QString job = jobNumber ? LocalFileName::of(*jobNumber) : QStringLiteral("null");
    return QStringLiteral("AUFTRAG-%1-%2.pdf").arg(job).arg(number);
}

QString ChecklistFile::writeNew(const QString& directory, const std::optional<QString>& jobNumber,
                                const QByteArray& bytes, qint64 microsSinceEpoch) {
    if (directory.isEmpty() || !QDir(directory).exists())
        throw std::runtime_error("no folder for the checklist");
    const quint32 first = numberAt(microsSinceEpoch);
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const QString path = QDir(directory).filePath(nameFor(jobNumber, (first + quint32(attempt)) & numberMask));
        QFile file(path);
        // NewOnly: created here or not at all, so nothing that is already there (a file, a
        // link planted under the name) is opened, let alone overwritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
                continue;
            throw std::runtime_error(
                QStringLiteral("cannot create the checklist %1: %2").arg(path, file.errorString()).toStdString());
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            const QString reason = file.errorString();
            file.close();
            file.remove();
            throw std::runtime_error(
                QStringLiteral("cannot write the checklist %1: %2").arg(path, reason).toStdString());
        }
        file.close();
        return path;
    }
    throw std::runtime_error("every checklist file name tried is taken");
}
