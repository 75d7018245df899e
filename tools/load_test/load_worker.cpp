#include "load_worker.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

void LoadWorker::runUntil(Clock::time_point deadline) {
    httplib::Client client = connect();
    int round = 0;
    std::string token;
    while (Clock::now() < deadline) {
        if (token.empty() || round % m_options.signInEvery == 0)
            token = signIn(client);
        if (token.empty())
            continue;
        for (int i = 0; i < m_options.listsPerRound && Clock::now() < deadline; ++i)
            timedGet(client, "list",
                     "/v1/user?limit=20&page=" + std::to_string(1 + (round + i) % 3) + "&filter=%7B%7D" +
                         (i % 2 ? "&search=load" : ""),
                     token);
        const std::string name = m_options.writePrefix + std::to_string(round);
        const nlohmann::json body{{"username", name}};
        const auto start = Clock::now();
        const auto result = client.Post("/v1/auth/register", body.dump(), "application/json");
        const bool ok = result && result->status == 201;
        m_stats.record("register", Clock::now() - start, ok);
        if (ok)
            m_written.push_back(name);
        else
            recordFailure("register",
                          result ? std::to_string(result->status) : httplib::to_string(result.error()),
                          Clock::now() - start);
        ++round;
    }
}
