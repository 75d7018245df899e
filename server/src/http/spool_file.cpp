#include "http/spool_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace zserver {

SpoolFile::SpoolFile(const std::string& directory) {
    m_fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        // A file system without unnamed files: a private name, dropped at once.
        std::string pattern = directory + "/upload-XXXXXX";
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd >= 0)
            ::unlink(pattern.c_str());
    }
    if (m_fd < 0)
        throw std::runtime_error("cannot make an upload file in " + directory);
}

SpoolFile::~SpoolFile() {
    ::close(m_fd);
}

void SpoolFile::append(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::pwrite(m_fd, data, size, off_t(m_size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw std::runtime_error("cannot write an upload to disk");
        data += written;
        size -= std::size_t(written);
        m_size += std::uint64_t(written);
    }
}

std::string SpoolFile::Range::read() const {
    std::string bytes(std::size_t(kept), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(file->descriptor(), bytes.data() + done, bytes.size() - done,
                                    off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw std::runtime_error("cannot read an upload back");
        done += std::size_t(got);
    }
    return bytes;
}

} // namespace zserver
