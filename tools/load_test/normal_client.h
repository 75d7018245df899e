#pragma once

#include "load_client.h"

#include <chrono>

// A desktop client going about its work while the server is under attack: signs in once, then
// asks for its profile and the first page of bundles, a little apart, until the deadline. With
// `freshConnections` every request comes on a new connection (what a client that was idle for a
// while or has just started does), so being accepted at all is part of what is timed.
class NormalClient : public LoadClient {
public:
    NormalClient(Account account, bool freshConnections)
        : LoadClient(std::move(account)), m_fresh(freshConnections) {}

    void runUntil(std::chrono::steady_clock::time_point deadline) override;

private:
    httplib::Client connect() const;

    bool m_fresh;
};
