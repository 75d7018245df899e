#include "auth/signing_key_file.h"

#include "base/secure_random.h"

#include <QFile>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace zserver {

namespace {

constexpr int KeyBytes = 64;

QByteArray readKey(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
        ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path);
    const QByteArray key = QByteArray::fromBase64(file.readAll().trimmed());
    if (key.size() < 32)
        throw std::runtime_error(path + " does not hold a usable key");
    return key;
}

} // namespace

QByteArray SigningKeyFile::load(const std::string& path) {
    return readKey(path);
}

QByteArray SigningKeyFile::loadOrCreate(const std::string& dataDir) {
    const std::string path = dataDir + "/jwt-signing.key";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (errno == EEXIST)
            return readKey(path);
        throw std::runtime_error("cannot create " + path);
    }
    const QByteArray key = SecureRandom::bytes(KeyBytes);
    const QByteArray text = key.toBase64() + '\n';
    const bool written = ::write(fd, text.constData(), std::size_t(text.size())) == text.size();
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!written || !synced) {
        ::unlink(path.c_str());
        throw std::runtime_error("cannot write " + path);
    }
    return key;
}

} // namespace zserver
