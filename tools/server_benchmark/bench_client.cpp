#include "bench_client.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

BenchClient::BenchClient(int port, const std::string& user, const std::string& password)
    : m_client("127.0.0.1", port) {
    m_client.set_keep_alive(true);
    m_client.set_tcp_nodelay(true);
    m_client.set_connection_timeout(10);
    m_client.set_read_timeout(600);
    m_client.set_write_timeout(600);
    const nlohmann::json body{{"username", user}, {"password", password}};
    const auto result = m_client.Post("/v1/auth/login", body.dump(), "application/json");
    if (!result || result->status != 200)
        throw std::runtime_error("sign-in failed");
    m_token = nlohmann::json::parse(result->body).at("access_token");
}

httplib::Headers BenchClient::headers() const {
    return {{"Authorization", "Bearer " + m_token}, {"app_version", "bench"}, {"platform", "undefined"}};
}

BenchClient::Reply BenchClient::get(const std::string& path) {
    const auto start = Clock::now();
    const auto result = m_client.Get(path, headers());
    Reply reply;
    reply.ms = msSince(start);
    if (result) {
        reply.status = result->status;
        reply.body = result->body;
        reply.bytes = reply.body.size();
    }
    return reply;
}

BenchClient::Reply BenchClient::download(const std::string& path) {
    Reply reply;
    const auto start = Clock::now();
    const auto result = m_client.Get(path, headers(), [&](const char*, std::size_t length) {
        reply.bytes += length;
        return true;
    });
    reply.ms = msSince(start);
    reply.status = result ? result->status : 0;
    return reply;
}

BenchClient::Reply BenchClient::upload(const std::string& path,
                                       const httplib::MultipartFormDataItems& items) {
    const auto start = Clock::now();
    const auto result = m_client.Post(path, headers(), items);
    Reply reply;
    reply.ms = msSince(start);
    if (result) {
        reply.status = result->status;
        reply.body = result->body;
    }
    return reply;
}

std::string BenchClient::encode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string BenchClient::bundleList(int page, int limit, const std::string& search) {
    std::string path = "/v1/bundle?";
    if (!search.empty())
        path += "search=" + encode(search) + "&";
    return path + "filter=" + encode(R"({"type":"reports"})") +
           "&sortBy=updated_at&order=DESC&limit=" + std::to_string(limit) + "&page=" + std::to_string(page);
}
