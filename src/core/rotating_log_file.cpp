#include "core/rotating_log_file.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

RotatingLogFile::RotatingLogFile(QString path, qint64 maxBytes, int keptFiles)
    : m_path(std::move(path)), m_maxBytes(maxBytes), m_keptFiles(keptFiles) {}

RotatingLogFile::~RotatingLogFile() = default;

QString RotatingLogFile::olderPath(int n) const { return m_path + QLatin1Char('.') + QString::number(n); }

bool RotatingLogFile::ensureOpen() {
    if (m_file.isOpen())
        return true;
    const QFileInfo info(m_path);
    QDir folder = info.dir();
    if (!folder.exists()) {
        if (!folder.mkpath(QStringLiteral(".")))
            return false;
        QFile::setPermissions(folder.absolutePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    m_file.setFileName(m_path);
    // Created owner-only; a file left by an earlier run is narrowed to owner-only as well.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append, kOwnerOnly))
        return false;
    m_file.setPermissions(kOwnerOnly);
    return true;
}

void RotatingLogFile::rotate() {
    m_file.close();
    QFile::remove(olderPath(m_keptFiles));
    for (int n = m_keptFiles - 1; n >= 1; --n)
        QFile::rename(olderPath(n), olderPath(n + 1));
    if (m_keptFiles >= 1)
        QFile::rename(m_path, olderPath(1));
    else
        QFile::remove(m_path);
}

bool RotatingLogFile::append(const QByteArray& line) {
    if (!ensureOpen())
        return false;
    if (m_file.size() > 0 && m_file.size() + line.size() > m_maxBytes) {
        rotate();
        if (!ensureOpen())
            return false;
    }
    const bool written = m_file.write(line) == line.size();
    m_file.flush();
    return written;
}
