#include "data/core/record_store/box_file.h"

#include "core/logging.h"
#include "data/core/record_store/record_store_error.h"

#include <QDir>
#include <filesystem>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// QFile::flush only hands the bytes to the operating system; a write counts as done once
// the operating system has them on the disk.
bool syncToDisk(QFile& file) {
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return ::_commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// A rename is only durable once the folder that lists the file is on disk too.
void syncFolder(const QString& folder) {
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

} // namespace

QString BoxFile::filePath(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name + QStringLiteral(".hive"));
}

QString BoxFile::lockPath(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name + QStringLiteral(".lock"));
}

BoxFile::BoxFile(const QString& folder, const QString& name)
    : m_folder(folder), m_name(name), m_lock(prepareFolder(folder, name)), m_file(filePath(folder, name)) {
    // A temporary copy left by a replace that a crash interrupted was never acknowledged.
    QFile::remove(m_file.fileName() + QStringLiteral(".tmp"));
    openFile();
}

QString BoxFile::prepareFolder(const QString& folder, const QString& name) {
    if (!QDir().mkpath(folder))
        throw RecordStoreError(
            QStringLiteral("Cannot create the folder of the box \"%1\"").arg(name).toStdString());
    return lockPath(folder, name);
}

void BoxFile::openFile() {
    const bool created = !m_file.exists();
    if (!m_file.open(QIODevice::ReadWrite, ownerOnly))
        fail(QStringLiteral("open"), m_file.errorString());
    if (created)
        syncFolder(m_folder);
    // Files made by an older build or copied in may be open to others.
    if (!m_file.setPermissions(ownerOnly))
        qCWarning(lcStore) << "cannot restrict the permissions of the box" << m_name;
    m_size = m_file.size();
}

void BoxFile::fail(const QString& what, const QString& reason) const {
    throw RecordStoreError(
        QStringLiteral("Cannot %1 the box \"%2\": %3").arg(what, m_name, reason).toStdString());
}

QByteArray BoxFile::readAll() {
    if (!m_file.seek(0))
        fail(QStringLiteral("read"), m_file.errorString());
    QByteArray bytes = m_file.readAll();
    if (bytes.size() != m_size)
        fail(QStringLiteral("read"), m_file.errorString());
    return bytes;
}

void BoxFile::append(const QByteArray& bytes) {
    if (!m_file.seek(m_size) || m_file.write(bytes) != bytes.size() || !syncToDisk(m_file)) {
        const QString reason = m_file.errorString();
        // Leave no half frame behind for the next append to build on.
        m_file.resize(m_size);
        fail(QStringLiteral("write"), reason);
    }
    m_size += bytes.size();
}

void BoxFile::truncate(qsizetype length) {
    if (!m_file.resize(length) || !syncToDisk(m_file))
        fail(QStringLiteral("truncate"), m_file.errorString());
    m_size = length;
}

void BoxFile::replace(const QByteArray& bytes) {
    const QString target = m_file.fileName();
    const QString temporary = target + QStringLiteral(".tmp");
    {
        QFile copy(temporary);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly) ||
            copy.write(bytes) != bytes.size() || !syncToDisk(copy)) {
            const QString reason = copy.errorString();
            copy.close();
            QFile::remove(temporary);
            fail(QStringLiteral("write"), reason);
        }
    }
    // Windows cannot rename over a file that is open.
    m_file.close();
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    if (error) {
        QFile::remove(temporary);
        openFile();
        fail(QStringLiteral("replace"), QString::fromStdString(error.message()));
    }
    syncFolder(m_folder);
    openFile();
}
