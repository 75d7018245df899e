#pragma once

#include <QtGlobal>
#include <chrono>

// What one download may cost at most: the bytes its reply may bring and the time the whole
// transfer may take. A server that streams without end is stopped here, not by the disk.
// Zero switches a limit off.
struct ReplyCap {
    qint64 maxBytes = 0;
    std::chrono::milliseconds total{0};

    bool operator==(const ReplyCap&) const = default;
};
