#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zserver {

// What a route handler answers: a status, headers, and a body that is either text in memory or
// the first bytes of an open file, sent from disk as the connection can take it.
class HttpResponse {
public:
    // An open file the reply reads from; closed when the last reply holding it is gone.
    class OpenFile {
    public:
        explicit OpenFile(int descriptor) : m_fd(descriptor) {}
        ~OpenFile();
        OpenFile(const OpenFile&) = delete;
        OpenFile& operator=(const OpenFile&) = delete;
        int descriptor() const { return m_fd; }

    private:
        int m_fd;
    };

    int status = 200;

    void setContent(std::string body, std::string contentType);
    // Sends the first `size` bytes of the file as the body.
    void setFile(std::shared_ptr<OpenFile> file, std::uint64_t size, std::string contentType);
    // Replaces a header of that name (Content-Type and Content-Length are set with the body).
    void setHeader(const std::string& name, std::string value);

    const std::string& body() const { return m_body; }
    const std::string& contentType() const { return m_contentType; }
    const std::vector<std::pair<std::string, std::string>>& headers() const { return m_headers; }
    const std::shared_ptr<OpenFile>& file() const { return m_file; }
    std::uint64_t bodySize() const { return m_file ? m_fileSize : m_body.size(); }

private:
    std::string m_body;
    std::string m_contentType;
    std::vector<std::pair<std::string, std::string>> m_headers;
    std::shared_ptr<OpenFile> m_file;
    std::uint64_t m_fileSize = 0;
};

} // namespace zserver
