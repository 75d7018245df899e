#include "files/private_temporary_file.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace zserver {

PrivateTemporaryFile::PrivateTemporaryFile(const std::string& directory) {
#ifdef O_TMPFILE
    m_fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (m_fd < 0) {
        // File systems without unnamed files: a named one, unlinked before anything is written.
        std::string name = directory + "/.work-XXXXXX";
        m_fd = mkostemp(name.data(), O_CLOEXEC);
        if (m_fd >= 0)
            unlink(name.c_str());
    }
    if (m_fd < 0 || !m_device.open(m_fd, QIODevice::ReadWrite, QFileDevice::DontCloseHandle)) {
        if (m_fd >= 0)
            close(m_fd);
        throw std::runtime_error("cannot make a temporary file in " + directory);
    }
}

PrivateTemporaryFile::~PrivateTemporaryFile() {
    m_device.close();
    if (m_fd >= 0)
        close(m_fd);
}

std::uint64_t PrivateTemporaryFile::size() {
    m_device.flush();
    struct stat info {};
    if (fstat(m_fd, &info) != 0)
        throw std::runtime_error("cannot read the size of a temporary file");
    return std::uint64_t(info.st_size);
}

int PrivateTemporaryFile::takeDescriptor() {
    m_device.flush();
    m_device.close();
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

} // namespace zserver
