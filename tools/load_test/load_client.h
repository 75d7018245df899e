#pragma once

#include "latency_stats.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Client;
}

// One simulated client of a load run: what every kind of client shares (its account, the
// connection set-up, the sign-in, timed requests, the figures it gathers).
class LoadClient {
public:
    struct Account {
        std::string host;
        int port = 0;
        std::string username;
        std::string password;
    };

    explicit LoadClient(Account account) : m_account(std::move(account)) {}
    virtual ~LoadClient() = default;
    LoadClient(const LoadClient&) = delete;
    LoadClient& operator=(const LoadClient&) = delete;

    virtual void runUntil(std::chrono::steady_clock::time_point deadline) = 0;
    // The names this client stored, checked at the end for lost writes.
    virtual std::vector<std::string> written() const { return {}; }

    const LatencyStats& stats() const { return m_stats; }
    const std::vector<std::string>& failures() const { return m_failures; }

protected:
    // A keep-alive client for the server with the time-outs of a patient user.
    httplib::Client connect() const;
    // The token, or empty after a failed sign-in (recorded as such).
    std::string signIn(httplib::Client& client);
    // The body of a 200 reply to GET `path`, timed as `kind`; absent (and recorded) otherwise.
    std::optional<std::string> timedGet(httplib::Client& client, const std::string& kind,
                                        const std::string& path, const std::string& token);
    void recordFailure(const std::string& kind, const std::string& outcome,
                       std::chrono::steady_clock::duration waited);

    Account m_account;
    LatencyStats m_stats;
    std::vector<std::string> m_failures;
};
