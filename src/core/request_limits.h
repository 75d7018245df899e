#pragma once

#include <QtGlobal>
#include <chrono>

// The limits of one request. The three gap limits restart with every sign of progress, so
// a reply that drips a byte now and then never reaches them; the whole-request limits catch that:
// `total` bounds the time from start to the last byte, and a transfer that moves less than
// `minBytesPerSecond` averaged over `rateWindow` is stopped. Zero switches a limit off.
struct RequestLimits {
    // Until the connection is up.
    std::chrono::milliseconds connect{0};
    // Between two chunks of the reply (and until the reply starts).
    std::chrono::milliseconds receive{0};
    // Between two steps of the upload.
    std::chrono::milliseconds send{0};
    std::chrono::milliseconds total{0};
    qint64 minBytesPerSecond = 0;
    std::chrono::milliseconds rateWindow{0};
    // The most a reply body may hold (an announced length counts as soon as it is known).
    qint64 maxBytes = 0;

    bool operator==(const RequestLimits&) const = default;
};
