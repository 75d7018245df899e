#pragma once

#include "base/caller.h"

#include "http/http_request.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zserver {

// What a route handler sees of a request: the decoded path parameters, the query read from the
// raw target, the JSON body on demand, and the signed-in caller for routes that need one.
class RequestContext {
public:
    RequestContext(const HttpRequest& request, std::vector<std::string> pathParams,
                   std::multimap<std::string, std::string> query, std::size_t maxJsonBytes,
                   std::string fallbackAuthority);

    const HttpRequest& raw() const { return m_request; }
    const std::string& pathParam(std::size_t index) const { return m_pathParams.at(index); }
    std::optional<std::string> query(const std::string& key) const;
    std::string header(const std::string& name) const;

    // The body as a JSON object ({} when empty); refuses other content types and bad JSON.
    nlohmann::json jsonBody() const;
    bool isMultipart() const;

    // "http://host:port" as the client addressed us, for the picture addresses we hand out.
    std::string baseUrl() const;

    void setCaller(Caller caller) { m_caller = std::move(caller); }
    const Caller& caller() const { return *m_caller; }

private:
    const HttpRequest& m_request;
    std::vector<std::string> m_pathParams;
    std::multimap<std::string, std::string> m_query;
    std::size_t m_maxJsonBytes;
    std::string m_fallbackAuthority;
    std::optional<Caller> m_caller;
};

} // namespace zserver
