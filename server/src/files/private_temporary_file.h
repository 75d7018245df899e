#pragma once

#include <QFile>
#include <cstdint>
#include <string>

namespace zserver {

// A file in a private folder that has no name from the start (or loses it at once), so that
// nothing is left behind whatever happens to the process: its space is freed when the last
// descriptor closes. Written through device(), then handed on with takeDescriptor().
class PrivateTemporaryFile {
public:
    // Throws when no file can be made in `directory`.
    explicit PrivateTemporaryFile(const std::string& directory);
    ~PrivateTemporaryFile();
    PrivateTemporaryFile(const PrivateTemporaryFile&) = delete;
    PrivateTemporaryFile& operator=(const PrivateTemporaryFile&) = delete;

    QFile& device() { return m_device; }
    // Bytes written so far (after flushing).
    std::uint64_t size();
    // The descriptor passes to the caller, who closes it.
    int takeDescriptor();

private:
    int m_fd = -1;
    QFile m_device;
};

} // namespace zserver
