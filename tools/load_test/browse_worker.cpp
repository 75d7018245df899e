#include "browse_worker.h"

#include <cctype>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Tiles = 6;

// The path and query of an address the server handed out.
std::string pathOf(const std::string& address) {
    const auto scheme = address.find("://");
    const auto slash = address.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? std::string("/") : address.substr(slash);
}

std::string segment(const std::string& name) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(Hex[c >> 4]);
            out.push_back(Hex[c & 0xF]);
        }
    }
    return out;
}

std::string listQuery(int page) {
    // What the bundles screen sends: newest first, the kind in the filter.
    return "limit=20&page=" + std::to_string(page) +
           "&filter=%7B%22type%22%3A%22reports%22%7D&sortBy=updated_at&order=DESC";
}

} // namespace

void BrowseWorker::runUntil(Clock::time_point deadline) {
    httplib::Client client = connect();
    std::string token;
    while (token.empty() && Clock::now() < deadline)
        token = signIn(client);
    for (int round = 0; Clock::now() < deadline; ++round) {
        const auto page =
            timedGet(client, "bundles", "/v1/bundle?" + listQuery(1 + int(m_random() % 4)), token);
        if (page) {
            const auto bundles = nlohmann::json::parse(*page)["data"];
            if (!bundles.empty())
                openBundle(client, token, bundles[m_random() % bundles.size()]["name"]);
        }
        if (round % 3 == 2 && Clock::now() < deadline)
            timedGet(
                client, "workflows",
                "/v1/workflow?type=completed&filter=%7B%22type%22%3A%22completed%22%7D&sortBy=updated_at&"
                "order=DESC&limit=20&page=1",
                token);
        if (round % 5 == 4 && Clock::now() < deadline)
            timedGet(client, "users", "/v1/user?limit=20&page=1&filter=%7B%7D", token);
    }
}

void BrowseWorker::openBundle(httplib::Client& client, const std::string& token, const std::string& name) {
    const auto list =
        timedGet(client, "pictures", "/v1/bundle/" + segment(name) + "?all=true&filter=%7B%7D", token);
    if (!list)
        return;
    const auto pictures = nlohmann::json::parse(*list)["data"];
    for (std::size_t i = 0; i < pictures.size() && i < Tiles; ++i)
        timedGet(client, "picture", pathOf(pictures[i]["imageUrl"]) + "?quality=md", token);
    if (!pictures.empty())
        timedGet(client, "picture",
                 pathOf(pictures[m_random() % pictures.size()]["imageUrl"]) + "?quality=hd", token);
}
