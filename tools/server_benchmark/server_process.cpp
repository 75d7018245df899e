#include "server_process.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

ServerProcess::ServerProcess(const std::string& binary, const std::string& dataDir,
                             const std::string& password) {
    const nlohmann::json seed =
        nlohmann::json::array({{{"username", User}, {"password", password}, {"role", "SUPER_ADMIN"}}});
    m_process =
        std::make_unique<ChildProcess>(std::vector<std::string>{binary, "--data", dataDir, "--host",
                                                                "127.0.0.1", "--port", "0", "--seed", "-"},
                                       dataDir + "/../server.log", seed.dump());
    const std::regex listening("listening on http://127\\.0\\.0\\.1:([0-9]+)");
    for (int i = 0; i < 2400; ++i) {
        std::smatch match;
        const std::string log = m_process->log();
        if (std::regex_search(log, match, listening)) {
            m_port = std::stoi(match[1]);
            return;
        }
        if (!m_process->running())
            throw std::runtime_error("the server stopped:\n" + log);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("the server did not start within two minutes");
}

double ServerProcess::statusMb(const char* key) const {
    std::ifstream status("/proc/" + std::to_string(m_process->pid()) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) {
            std::istringstream fields(line.substr(std::string(key).size()));
            double kb = 0;
            fields >> kb;
            return kb / 1024.0;
        }
    return 0;
}

double ServerProcess::residentMb() const {
    return statusMb("VmRSS:");
}

double ServerProcess::peakMb() const {
    return statusMb("VmHWM:");
}

void ServerProcess::resetPeak() const {
    std::ofstream("/proc/" + std::to_string(m_process->pid()) + "/clear_refs") << "5";
}
