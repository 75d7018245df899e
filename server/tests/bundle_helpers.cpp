#include "bundle_helpers.h"

#include "http/percent_encoding.h"

ApiClient::Reply BundleHelpers::upload(ApiClient& api, const std::string& name, const Files& files,
                                       bool broke) {
    httplib::MultipartFormDataItems items{{"id", name, "", ""}};
    if (broke)
        items.push_back({"broke", "true", "", ""});
    for (const auto& [fileName, content] : files)
        items.push_back({"file", content, fileName, "application/octet-stream"});
    return api.upload("/v1/bundle", items);
}

std::string BundleHelpers::segment(const std::string& name) {
    return zserver::PercentEncoding::encodeSegment(name);
}

nlohmann::json BundleHelpers::listed(ApiClient& api, const std::string& name) {
    // Paged through without a search, so names the search refuses (too long) can be looked for.
    for (int page = 1;; ++page) {
        const auto body = api.get("/v1/bundle?limit=500&page=" + std::to_string(page)).json();
        if (!body.contains("data"))
            return nullptr;
        for (const auto& bundle : body["data"])
            if (bundle["name"] == name)
                return bundle;
        if (body["data"].size() < 500)
            return nullptr;
    }
}

nlohmann::json BundleHelpers::pictures(ApiClient& api, const std::string& name, const std::string& filter) {
    return api.get("/v1/bundle/" + segment(name) + "?all=true&filter=" + segment(filter)).json()["data"];
}

nlohmann::json BundleHelpers::steps(ApiClient& api, const std::string& name) {
    return api.get("/v1/workflow/" + segment(name)).json()["data"];
}

std::vector<std::string> BundleHelpers::namesOf(const nlohmann::json& list) {
    std::vector<std::string> names;
    for (const auto& item : list)
        names.push_back(item["name"].get<std::string>());
    return names;
}
