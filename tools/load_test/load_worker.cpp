#include "load_worker.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

std::string LoadWorker::signIn(httplib::Client& client) {
    const nlohmann::json body{{"username", m_options.username}, {"password", m_options.password}};
    const auto start = Clock::now();
    const auto result = client.Post("/v1/auth/login", body.dump(), "application/json");
    const bool ok = result && result->status == 200;
    m_stats.record("sign-in", Clock::now() - start, ok);
    if (!ok) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        m_failures.push_back(
            "sign-in: " + (result ? std::to_string(result->status) : httplib::to_string(result.error())) +
            " after " + std::to_string(waited / 100 * 100) + " ms");
        return {};
    }
    return nlohmann::json::parse(result->body).value("access_token", std::string());
}

void LoadWorker::runUntil(Clock::time_point deadline) {
    httplib::Client client(m_options.host, m_options.port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(10);
    client.set_read_timeout(300);
    client.set_write_timeout(60);
    int round = 0;
    std::string token;
    while (Clock::now() < deadline) {
        if (token.empty() || round % m_options.signInEvery == 0)
            token = signIn(client);
        if (token.empty())
            continue;
        const httplib::Headers headers{
            {"Authorization", "Bearer " + token}, {"app_version", "load-test"}, {"platform", "undefined"}};
        for (int i = 0; i < m_options.listsPerRound && Clock::now() < deadline; ++i) {
            const std::string path = "/v1/user?limit=20&page=" + std::to_string(1 + (round + i) % 3) +
                                     "&filter=%7B%7D" + (i % 2 ? "&search=load" : "");
            const auto start = Clock::now();
            const auto result = client.Get(path, headers);
            const bool ok = result && result->status == 200;
            m_stats.record("list", Clock::now() - start, ok);
            if (!ok)
                m_failures.push_back("list: " + (result ? std::to_string(result->status)
                                                        : httplib::to_string(result.error())));
        }
        const std::string name = m_options.writePrefix + std::to_string(round);
        const nlohmann::json body{{"username", name}};
        const auto start = Clock::now();
        const auto result = client.Post("/v1/auth/register", body.dump(), "application/json");
        const bool ok = result && result->status == 201;
        m_stats.record("register", Clock::now() - start, ok);
        if (ok)
            m_written.push_back(name);
        else
            m_failures.push_back("register: " + (result ? std::to_string(result->status)
                                                        : httplib::to_string(result.error())));
        ++round;
    }
}
