#pragma once

#include "attack_connections.h"
#include "load_client.h"

#include <chrono>
#include <string>
#include <vector>

// The rows of the attack run: for each kind of held connection (and once without any), the
// attack is opened, then a few normal clients work beside it for the row's time and their
// p50/p99 are printed with it. A row passes when no normal request failed and p99 is at most
// the goal.
class AttackRows {
public:
    struct Options {
        LoadClient::Account account;
        AttackConnections::Options attack;
        std::chrono::seconds rowTime{15};
        double goalMs = 1000;
        int keptClients = 2;
        int freshClients = 2;
    };

    explicit AttackRows(Options options) : m_options(std::move(options)) {}

    // Runs the rows in order; true when every row passed.
    bool run(const std::vector<AttackConnections::Kind>& kinds);

private:
    bool row(const AttackConnections::Kind* kind);

    Options m_options;
};
