#include "load_client.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

httplib::Client LoadClient::connect() const {
    httplib::Client client(m_account.host, m_account.port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(10);
    client.set_read_timeout(300);
    client.set_write_timeout(60);
    return client;
}

void LoadClient::recordFailure(const std::string& kind, const std::string& outcome, Clock::duration waited) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(waited).count();
    m_failures.push_back(kind + ": " + outcome + " after " + std::to_string(ms / 100 * 100) + " ms");
}

std::string LoadClient::signIn(httplib::Client& client) {
    const nlohmann::json body{{"username", m_account.username}, {"password", m_account.password}};
    const auto start = Clock::now();
    const auto result = client.Post("/v1/auth/login", body.dump(), "application/json");
    const bool ok = result && result->status == 200;
    m_stats.record("sign-in", Clock::now() - start, ok);
    if (!ok) {
        recordFailure("sign-in", result ? std::to_string(result->status) : httplib::to_string(result.error()),
                      Clock::now() - start);
        return {};
    }
    return nlohmann::json::parse(result->body).value("access_token", std::string());
}

std::optional<std::string> LoadClient::timedGet(httplib::Client& client, const std::string& kind,
                                                const std::string& path, const std::string& token) {
    const httplib::Headers headers{
        {"Authorization", "Bearer " + token}, {"app_version", "load-test"}, {"platform", "undefined"}};
    const auto start = Clock::now();
    const auto result = client.Get(path, headers);
    const bool ok = result && result->status == 200;
    m_stats.record(kind, Clock::now() - start, ok);
    if (!ok) {
        recordFailure(kind, result ? std::to_string(result->status) : httplib::to_string(result.error()),
                      Clock::now() - start);
        return std::nullopt;
    }
    return result->body;
}
