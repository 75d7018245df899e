#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zserver {

// Tunables kept in DIR/settings.json. The file is written with the defaults at the first start
// so an operator can see and change them; a value of the wrong kind stops the server at start-up
// rather than being ignored.
struct ServerSettings {
    std::int64_t tokenLifetimeSeconds = 12 * 3600;
    int loginFailureLimit = 10;
    int loginFailureWindowSeconds = 60;
    int passwordIterations = 100000;
    std::size_t maxRequestBytes = 256u * 1024 * 1024;
    std::size_t maxJsonBytes = 1024 * 1024;
    std::size_t maxFileBytes = 40u * 1024 * 1024;
    int maxFilesPerUpload = 200;
    std::int64_t maxImagePixels = 60'000'000;
    int registrationLimitPerMinute = 30;
    // Threads that answer complete requests (waiting connections hold none).
    int workerThreads = 256;
    // A company network behind one address: 40 desktop clients of six connections each.
    int maxConnectionsPerAddress = 256;
    int headerTimeoutSeconds = 5;
    int keepAliveTimeoutSeconds = 5;

    // Reads DIR/settings.json, creating it with the defaults when absent. Throws
    // std::runtime_error with a readable reason when the file is not usable.
    static ServerSettings loadOrCreate(const std::string& dataDir);
};

} // namespace zserver
