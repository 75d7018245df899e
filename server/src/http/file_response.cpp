#include "http/file_response.h"

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace zserver {

namespace {

// The descriptor lives as long as the reply (and any copy of it) that reads from it.
struct OpenFile {
    explicit OpenFile(int descriptor) : fd(descriptor) {}
    ~OpenFile() { close(fd); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd;
};

} // namespace

bool FileResponse::send(httplib::Response& response, const std::string& path,
                        const std::string& contentType) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    send(response, fd, std::uint64_t(info.st_size), contentType);
    return true;
}

void FileResponse::send(httplib::Response& response, int descriptor, std::uint64_t size,
                        const std::string& contentType) {
    auto file = std::make_shared<OpenFile>(descriptor);
    response.status = 200;
    response.set_content_provider(std::size_t(size), contentType,
                                  [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      char buffer[64 * 1024];
                                      const std::size_t chunk = std::min(length, sizeof(buffer));
                                      const ssize_t got = pread(file->fd, buffer, chunk, off_t(offset));
                                      if (got <= 0)
                                          return false;
                                      return sink.write(buffer, std::size_t(got));
                                  });
}

} // namespace zserver
