#pragma once

#include "latency_stats.h"

#include <chrono>
#include <string>
#include <vector>

namespace httplib {
class Client;
}

// One simulated client: signs in, then repeats a round of list requests plus one registration
// (a write whose result is checked at the end), signing in again every `signInEvery` rounds.
class LoadWorker {
public:
    struct Options {
        std::string host;
        int port = 0;
        std::string username;
        std::string password;
        std::string writePrefix; // names of the accounts this worker registers
        int listsPerRound = 4;
        int signInEvery = 5;
    };

    explicit LoadWorker(Options options) : m_options(std::move(options)) {}

    void runUntil(std::chrono::steady_clock::time_point deadline);

    const LatencyStats& stats() const { return m_stats; }
    const std::vector<std::string>& written() const { return m_written; }
    const std::vector<std::string>& failures() const { return m_failures; }

private:
    std::string signIn(httplib::Client& client);

    Options m_options;
    LatencyStats m_stats;
    std::vector<std::string> m_written;
    std::vector<std::string> m_failures;
};
