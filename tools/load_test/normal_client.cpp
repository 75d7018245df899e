#include "normal_client.h"

#include <httplib.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto Pause = std::chrono::milliseconds(50);
const char* const Paths[] = {"/v1/user/profile",
                             "/v1/bundle?limit=20&page=1&filter=%7B%22type%22%3A%22reports%22%7D"};

} // namespace

// A person gives up long before the load clients' patience; so does a row.
httplib::Client NormalClient::connect() const {
    httplib::Client client = LoadClient::connect();
    client.set_connection_timeout(15);
    client.set_read_timeout(15);
    return client;
}

void NormalClient::runUntil(Clock::time_point deadline) {
    httplib::Client kept = connect();
    std::string token;
    for (int round = 0; Clock::now() < deadline; ++round) {
        httplib::Client fresh = connect();
        fresh.set_keep_alive(false);
        httplib::Client& client = m_fresh ? fresh : kept;
        if (token.empty()) {
            token = signIn(client);
        } else {
            timedGet(client, "normal", Paths[round % 2], token);
        }
        std::this_thread::sleep_for(Pause);
    }
}
