#include "core/network_timeouts.h"

using namespace std::chrono_literals;

NetworkTimeouts NetworkTimeouts::production() {
    NetworkTimeouts limits;
    limits.requests = {.connect = 5s, .receive = 10s, .send = 10s, .total = 30s, .minBytesPerSecond = 1024,
                      .rateWindow = 30s};
    limits.downloads = {.connect = 60s, .receive = 60s, .send = 60s, .minBytesPerSecond = 1024, .rateWindow = 30s};
    limits.pictures = {.connect = 30s, .receive = 30s, .send = 30s, .total = 60s};
    limits.updates = {.connect = 5s, .receive = 60s, .send = 60s, .total = 10s, .minBytesPerSecond = 1024,
                      .rateWindow = 30s};
    // A page of 50 bundles is tens of kilobytes; this leaves room for long names and many
    // addresses without letting a runaway reply fill the memory.
    limits.listReplyBytes = 16LL * 1024 * 1024;
    return limits;
}
