#include "attack_rows.h"

#include "normal_client.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Opening 2,000 connections and the server taking them in settle within this time.
constexpr auto Settle = std::chrono::seconds(2);

} // namespace

bool AttackRows::run(const std::vector<AttackConnections::Kind>& kinds) {
    bool passed = row(nullptr);
    for (const AttackConnections::Kind& kind : kinds)
        passed = row(&kind) && passed;
    return passed;
}

bool AttackRows::row(const AttackConnections::Kind* kind) {
    std::optional<AttackConnections> attack;
    if (kind) {
        AttackConnections::Options options = m_options.attack;
        options.kind = *kind;
        attack.emplace(options);
        std::this_thread::sleep_for(Settle);
    }
    std::vector<std::unique_ptr<NormalClient>> clients;
    for (int i = 0; i < m_options.keptClients + m_options.freshClients; ++i)
        clients.push_back(std::make_unique<NormalClient>(m_options.account, i >= m_options.keptClients));
    const auto start = Clock::now();
    const auto deadline = start + m_options.rowTime;
    std::vector<std::thread> threads;
    for (auto& client : clients)
        threads.emplace_back([&client, deadline] { client->runUntil(deadline); });
    for (auto& thread : threads)
        thread.join();

    LatencyStats total;
    std::vector<std::string> failures;
    for (const auto& client : clients) {
        total.merge(client->stats());
        failures.insert(failures.end(), client->failures().begin(), client->failures().end());
    }
    // The sign-in is a normal request too.
    const double p50 = total.quantile(0.5);
    const double p99 = total.quantile(0.99);
    const bool passed = total.errors() == 0 && total.count("normal") > 0 && p99 <= m_options.goalMs;
    if (attack) {
        std::printf("row %-17s %5d connections from %d addresses: %5d opened, %5d closed by the server, "
                    "%5d open at the end;",
                    AttackConnections::nameOf(*kind), m_options.attack.count, m_options.attack.addresses,
                    attack->opened(), attack->closedByServer(), attack->openNow());
    } else {
        std::printf("row %-17s %5s %-72s", "none", "", "(no attack)");
    }
    std::printf(" normal: %5zu requests, %zu errors, p50 %7.1f ms, p99 %7.1f ms  %s\n", total.count(),
                total.errors(), p50, p99, passed ? "ok" : "MISSED");
    for (std::size_t i = 0; i < failures.size() && i < 5; ++i)
        std::printf("    failure %s\n", failures[i].c_str());
    std::fflush(stdout);
    return passed;
}
