#pragma once

#include "load_client.h"

#include <chrono>
#include <string>
#include <vector>

// The write-heavy client: signs in, then repeats a round of user list requests plus one
// registration (a write whose result is checked at the end), signing in again every
// `signInEvery` rounds.
class LoadWorker : public LoadClient {
public:
    struct Options {
        std::string writePrefix; // names of the accounts this worker registers
        int listsPerRound = 4;
        int signInEvery = 5;
    };

    LoadWorker(Account account, Options options)
        : LoadClient(std::move(account)), m_options(std::move(options)) {}

    void runUntil(std::chrono::steady_clock::time_point deadline) override;
    std::vector<std::string> written() const override { return m_written; }

private:
    Options m_options;
    std::vector<std::string> m_written;
};
