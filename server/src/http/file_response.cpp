#include "http/file_response.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace zserver {

bool FileResponse::send(httplib::Response& response, const std::string& path,
                        const std::string& contentType) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    auto stream = std::make_shared<std::ifstream>(path, std::ios::binary);
    if (!*stream)
        return false;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return false;
    response.status = 200;
    response.set_content_provider(std::size_t(size), contentType,
                                  [stream](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      char buffer[64 * 1024];
                                      stream->seekg(std::streamoff(offset));
                                      const std::size_t chunk = std::min(length, sizeof(buffer));
                                      stream->read(buffer, std::streamsize(chunk));
                                      const auto got = stream->gcount();
                                      if (got <= 0)
                                          return false;
                                      return sink.write(buffer, std::size_t(got));
                                  });
    return true;
}

} // namespace zserver
