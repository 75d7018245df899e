#include "http/file_response.h"

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace zserver {

bool FileResponse::send(HttpResponse& response, const std::string& path, const std::string& contentType) {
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

void FileResponse::send(HttpResponse& response, int descriptor, std::uint64_t size, const std::string& contentType) {
    response.status = 200;
    // The descriptor lives as long as the reply (and any copy of it) that reads from it.
    response.setFile(std::make_shared<HttpResponse::OpenFile>(descriptor), size, contentType);
}

} // namespace zserver
