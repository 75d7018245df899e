#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zserver {

// Where the file parts of an upload land while it arrives: one unnamed file in the data
// folder's tmp/ (its space is freed when the last holder closes it, whatever happens to the
// process), appended to by the connection and read back by the handler.
class SpoolFile {
public:
    // A stretch of a spool file: one uploaded file. `kept` bytes were written of `size`
    // received; a part longer than the per-file limit keeps only its beginning (enough to tell
    // what it is) so that the disk holds no more than the limit for it.
    struct Range {
        std::shared_ptr<SpoolFile> file;
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
        std::uint64_t kept = 0;

        bool truncated() const { return kept < size; }
        // The kept bytes; throws when they cannot be read.
        std::string read() const;
    };

    // Throws std::runtime_error when no file can be made in `directory`.
    explicit SpoolFile(const std::string& directory);
    ~SpoolFile();
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    // Appends; throws std::runtime_error when the disk refuses.
    void append(const char* data, std::size_t size);
    std::uint64_t size() const { return m_size; }
    int descriptor() const { return m_fd; }

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

} // namespace zserver
