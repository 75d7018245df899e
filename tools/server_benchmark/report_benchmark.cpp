#include "report_benchmark.h"

#include "bench_client.h"
#include "child_process.h"
#include "server_process.h"
#include "work_folder.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

void ReportBenchmark::run(const BenchSetup& setup, int pictures) {
    const WorkFolder work(setup.workDir + "/report-" + std::to_string(pictures));
    const std::string& folder = work.path();
    const std::string data = folder + "/data";
    ChildProcess::runToEnd({setup.fillBinary, "--data", data, "--bundles", "1", "--pictures",
                            std::to_string(pictures), "--seed", "1", "--cached-variants"},
                           folder + "/fill.log");
    {
        ServerProcess server(setup.serverBinary, data, setup.password);
        BenchClient client(server.port(), ServerProcess::User, setup.password);
        const auto list = client.get(BenchClient::bundleList(1, 1));
        const std::string name = nlohmann::json::parse(list.body).at("data").at(0).at("name");
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double idle = server.residentMb();
        server.resetPeak();
        const auto reply = client.download("/v1/report/create/" + BenchClient::encode(name));
        if (reply.status != 200 || reply.bytes == 0)
            throw std::runtime_error("the report answered " + std::to_string(reply.status));
        std::printf("report %d %.2f %.1f %.1f %.1f\n", pictures, reply.ms / 1000.0,
                    double(reply.bytes) / 1048576.0, idle, server.peakMb());
        std::fflush(stdout);
        server.stop();
    }
}
