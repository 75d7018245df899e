#include "http/request_context.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "http/json_body.h"

#include <algorithm>

namespace zserver {

namespace {

bool plausibleAuthority(const std::string& host) {
    if (host.empty() || host.size() > 255)
        return false;
    return std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
}

} // namespace

RequestContext::RequestContext(const HttpRequest& request, std::vector<std::string> pathParams,
                               std::multimap<std::string, std::string> query, std::size_t maxJsonBytes,
                               std::string fallbackAuthority)
    : m_request(request), m_pathParams(std::move(pathParams)), m_query(std::move(query)),
      m_maxJsonBytes(maxJsonBytes), m_fallbackAuthority(std::move(fallbackAuthority)) {}

std::optional<std::string> RequestContext::query(const std::string& key) const {
    const auto it = m_query.find(key);
    if (it == m_query.end())
        return std::nullopt;
    return it->second;
}

std::string RequestContext::header(const std::string& name) const {
    return m_request.header(name);
}

nlohmann::json RequestContext::jsonBody() const {
    const std::string type = header("Content-Type");
    const bool hasBody = m_request.body.find_first_not_of(" \t\r\n") != std::string::npos;
    if (hasBody && type.find("application/json") == std::string::npos)
        throw ApiError(415, ErrorCode::UnsupportedMediaType, "The body must be JSON (application/json).");
    return JsonBody::parseObject(m_request.body, m_maxJsonBytes, ErrorCode::InvalidJson, "The body");
}

bool RequestContext::isMultipart() const {
    return m_request.multipart;
}

std::string RequestContext::baseUrl() const {
    const std::string host = header("Host");
    return "http://" + (plausibleAuthority(host) ? host : m_fallbackAuthority);
}

} // namespace zserver
