#include "files/file_store.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace zserver {

FileStore::FileStore(const std::string& dataDir)
    : m_filesDir(dataDir + "/files"), m_cacheDir(dataDir + "/cache"), m_tmpDir(dataDir + "/tmp") {
    if (!QDir().mkpath(QString::fromStdString(m_filesDir)) ||
        !QDir().mkpath(QString::fromStdString(m_cacheDir)) ||
        !QDir().mkpath(QString::fromStdString(m_tmpDir)))
        throw std::runtime_error("cannot create the file folders in " + dataDir);
    // Work files have no name while they are in use; a named one is what a system without
    // unnamed files left behind when the process ended early.
    QDir work(QString::fromStdString(m_tmpDir));
    for (const QString& leftover : work.entryList(QDir::Files | QDir::Hidden | QDir::System))
        work.remove(leftover);
}

bool FileStore::isValidId(const std::string& id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string FileStore::extensionOf(const std::string& format) {
    return format == "jpeg" ? "jpg" : "png";
}

std::string FileStore::originalPath(const FileRow& file) const {
    if (!isValidId(file.id))
        throw std::runtime_error("refusing a malformed file id");
    return m_filesDir + "/" + file.id + "." + extensionOf(file.format);
}

std::string FileStore::variantPath(const FileRow& file, std::string_view quality) const {
    if (!isValidId(file.id))
        throw std::runtime_error("refusing a malformed file id");
    return m_cacheDir + "/" + file.id + "-" + std::string(quality) + "." + extensionOf(file.format);
}

void FileStore::write(const FileRow& file, const QByteArray& bytes) const {
    QSaveFile out(QString::fromStdString(originalPath(file)));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw std::runtime_error("cannot store a picture file");
}

void FileStore::write(const FileRow& file, QIODevice& source) const {
    QSaveFile out(QString::fromStdString(originalPath(file)));
    if (!source.seek(0) || !out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot store a picture file");
    QByteArray piece(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = source.read(piece.data(), piece.size());
        if (got < 0 || (got > 0 && out.write(piece.constData(), got) != got))
            throw std::runtime_error("cannot store a picture file");
        if (got == 0)
            break;
    }
    if (!out.commit())
        throw std::runtime_error("cannot store a picture file");
}

void FileStore::remove(const FileRow& file) const {
    QFile::remove(QString::fromStdString(originalPath(file)));
    for (const char* quality : std::array{"ld", "md", "hd"})
        QFile::remove(QString::fromStdString(variantPath(file, quality)));
}

} // namespace zserver
