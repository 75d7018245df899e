#pragma once

#include "load_client.h"

#include <chrono>
#include <random>
#include <string>
#include <vector>

// A client as the desktop application uses the server: signs in once, then pages through the
// bundles, opens one and loads its picture tiles and a preview, and now and then lists the
// workflows and the users — until the deadline, without pauses.
class BrowseWorker : public LoadClient {
public:
    BrowseWorker(Account account, unsigned seed) : LoadClient(std::move(account)), m_random(seed) {}

    void runUntil(std::chrono::steady_clock::time_point deadline) override;

private:
    // One visit of a bundle: its picture list, then up to `tiles` pictures and one preview.
    void openBundle(httplib::Client& client, const std::string& token, const std::string& name);

    std::mt19937 m_random;
};
