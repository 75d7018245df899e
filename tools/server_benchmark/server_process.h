#pragma once

#include "child_process.h"

#include <memory>
#include <string>

// The real zelmo-server on a data folder and a free loopback port, with one super administrator
// seeded through standard input.
class ServerProcess {
public:
    static constexpr const char* User = "bench";

    ServerProcess(const std::string& binary, const std::string& dataDir, const std::string& password);

    int port() const { return m_port; }
    // Resident and peak resident memory in MiB (/proc/PID/status).
    double residentMb() const;
    double peakMb() const;
    // Starts the peak over from what is resident now.
    void resetPeak() const;
    void stop() { m_process->stop(); }

private:
    double statusMb(const char* key) const;

    std::unique_ptr<ChildProcess> m_process;
    int m_port = 0;
};
