#include "files/spool_range_device.h"

#include <cerrno>
#include <unistd.h>

namespace zserver {

SpoolRangeDevice::SpoolRangeDevice(SpoolFile::Range range) : m_range(std::move(range)) {
    open(QIODevice::ReadOnly);
}

qint64 SpoolRangeDevice::readData(char* data, qint64 maxSize) {
    const qint64 left = size() - pos();
    if (left <= 0)
        return 0;
    const qint64 wanted = std::min(left, maxSize);
    ssize_t got = 0;
    do
        got = ::pread(m_range.file->descriptor(), data, std::size_t(wanted), off_t(m_range.offset + quint64(pos())));
    while (got < 0 && errno == EINTR);
    return got < 0 ? -1 : qint64(got);
}

} // namespace zserver
