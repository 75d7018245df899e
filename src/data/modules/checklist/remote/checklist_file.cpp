#include "data/modules/checklist/remote/checklist_file.h"

#include "data/modules/bundle/remote/local_file_name.h"
#include "data/utils/streamed_pdf.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

quint32 ChecklistFile::numberAt(qint64 microsSinceEpoch) {
    // An arithmetic shift of a signed value, as the number has always been made.
    return quint32((microsSinceEpoch ^ (microsSinceEpoch >> 30)) & qint64(numberMask));
}

QString ChecklistFile::nameFor(const std::optional<QString>& jobNumber, quint32 number, int copy) {
    const QString job = jobNumber ? LocalFileName::of(*jobNumber) : QStringLiteral("null");
    const QString numbered = copy > 1 ? QStringLiteral(" (%1)").arg(copy) : QString();
    return QStringLiteral("AUFTRAG-%1-%2%3.pdf").arg(job).arg(number).arg(numbered);
}

QString ChecklistFile::placeNew(const QString& directory, const std::optional<QString>& jobNumber,
                                StreamedPdf& work, qint64 microsSinceEpoch) {
    if (directory.isEmpty() || !QDir(directory).exists())
        throw std::runtime_error("no folder for the checklist");
    const quint32 number = numberAt(microsSinceEpoch);
    for (int copy = 1; copy <= maxAttempts; ++copy) {
        const QString path = QDir(directory).filePath(nameFor(jobNumber, number, copy));
        // A dangling link does not "exist", yet is no free name either.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        // The rename refuses a name someone took in the meantime; the next one is tried.
        if (work.moveTo(path))
            return path;
    }
    throw std::runtime_error("every checklist file name tried is taken");
}
