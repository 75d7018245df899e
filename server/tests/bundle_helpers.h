#pragma once

#include "api_client.h"

#include <string>
#include <utility>
#include <vector>

// Requests the bundle and workflow tests repeat: uploads and lookups by name.
class BundleHelpers {
public:
    using Files = std::vector<std::pair<std::string, std::string>>; // file name, content

    static ApiClient::Reply upload(ApiClient& api, const std::string& name, const Files& files,
                                   bool broke = false);
    // The bundle object of the list, found by exact name (null when absent).
    static nlohmann::json listed(ApiClient& api, const std::string& name);
    // "data" of GET /v1/bundle/{name}?all=true with an optional is_trashed filter.
    static nlohmann::json pictures(ApiClient& api, const std::string& name, const std::string& filter = "{}");
    // "data" of GET /v1/workflow/{name}.
    static nlohmann::json steps(ApiClient& api, const std::string& name);
    static std::vector<std::string> namesOf(const nlohmann::json& list);
    static std::string segment(const std::string& name);
};
