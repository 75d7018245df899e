#include "data/utils/streamed_pdf.h"

#include <QDir>
#include <QFile>

QString StreamedPdf::pathFor(const QString& directory, const QString& finalName) {
    return QDir(directory).filePath(QStringLiteral(".") + finalName + QStringLiteral(".part"));
}

StreamedPdf::StreamedPdf(const QString& directory, const QString& finalName)
    : m_path(pathFor(directory, finalName)) {}

StreamedPdf::~StreamedPdf() {
    if (!m_moved)
        QFile::remove(m_path);
}

bool StreamedPdf::isPdf() const {
    QFile file(m_path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

bool StreamedPdf::moveTo(const QString& target) {
    // QFile::rename refuses an existing target.
    m_moved = QFile::rename(m_path, target);
    return m_moved;
}
