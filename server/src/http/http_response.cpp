#include "http/http_response.h"

#include <strings.h>
#include <unistd.h>

namespace zserver {

HttpResponse::OpenFile::~OpenFile() {
    ::close(m_fd);
}

void HttpResponse::setContent(std::string body, std::string contentType) {
    m_body = std::move(body);
    m_contentType = std::move(contentType);
    m_file.reset();
    m_fileSize = 0;
}

void HttpResponse::setFile(std::shared_ptr<OpenFile> file, std::uint64_t size, std::string contentType) {
    m_body.clear();
    m_contentType = std::move(contentType);
    m_file = std::move(file);
    m_fileSize = size;
}

void HttpResponse::setHeader(const std::string& name, std::string value) {
    for (auto& header : m_headers) {
        if (::strcasecmp(header.first.c_str(), name.c_str()) == 0) {
            header.second = std::move(value);
            return;
        }
    }
    m_headers.emplace_back(name, std::move(value));
}

} // namespace zserver
