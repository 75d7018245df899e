#include "data/core/record_store/box_lock.h"

#include "data/core/record_store/record_store_error.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
[[noreturn]] void lockFailed(const QString& path, const char* reason) {
    throw RecordStoreError(QStringLiteral("Cannot lock %1: %2")
                               .arg(QFileInfo(path).fileName(), QString::fromUtf8(reason))
                               .toStdString());
}
} // namespace

#ifdef Q_OS_WIN

BoxLock::BoxLock(const QString& path) {
    // No sharing at all: a second opener gets a sharing violation until this handle closes,
    // which the system does when the process ends.
    HANDLE handle =
        ::CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ | GENERIC_WRITE, 0,
                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        lockFailed(path, ::GetLastError() == ERROR_SHARING_VIOLATION ? "the box is in use by another program"
                                                                     : "cannot open the lock file");
    m_handle = handle;
}

BoxLock::~BoxLock() {
    ::CloseHandle(static_cast<HANDLE>(m_handle));
}

#else

BoxLock::BoxLock(const QString& path) {
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (m_fd < 0)
        lockFailed(path, std::strerror(errno));
    // An older lock file may be open to others.
    ::fchmod(m_fd, S_IRUSR | S_IWUSR);
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(m_fd);
        lockFailed(path,
                   error == EWOULDBLOCK ? "the box is in use by another program" : std::strerror(error));
    }
}

BoxLock::~BoxLock() {
    ::close(m_fd);
}

#endif
