#include "list_benchmark.h"

#include "bench_client.h"
#include "child_process.h"
#include "server_process.h"
#include "work_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace {

struct Figure {
    double medianMs = 0;
    std::size_t rows = 0;
};

Figure measure(BenchClient& client, const std::string& path, int runs) {
    std::vector<double> times;
    std::size_t rows = 0;
    for (int i = 0; i < runs + 3; ++i) {
        const auto reply = client.get(path);
        if (reply.status != 200)
            throw std::runtime_error(path + " answered " + std::to_string(reply.status));
        rows = nlohmann::json::parse(reply.body).at("data").size();
        if (i >= 3) // the first ones warm the caches
            times.push_back(reply.ms);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], rows};
}

} // namespace

void ListBenchmark::run(const BenchSetup& setup, int bundles) {
    const WorkFolder work(setup.workDir + "/lists-" + std::to_string(bundles));
    const std::string& folder = work.path();
    const std::string data = folder + "/data";
    const auto start = std::chrono::steady_clock::now();
    ChildProcess::runToEnd({setup.fillBinary, "--data", data, "--bundles", std::to_string(bundles),
                            "--pictures", "0-6", "--seed", "1"},
                           folder + "/fill.log");
    const double fillSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    {
        ServerProcess server(setup.serverBinary, data, setup.password);
        BenchClient client(server.port(), ServerProcess::User, setup.password);
        const int lastPage = (bundles + PageSize - 1) / PageSize;
        const Figure first = measure(client, BenchClient::bundleList(1, PageSize), setup.runs);
        const Figure last = measure(client, BenchClient::bundleList(lastPage, PageSize), setup.runs);
        const Figure search = measure(client, BenchClient::bundleList(1, PageSize, "ger"), setup.runs);
        const Figure rare = measure(client, BenchClient::bundleList(1, PageSize, "xyl"), setup.runs);
        if (first.rows != std::size_t(std::min(bundles, PageSize)) || last.rows == 0)
            throw std::runtime_error("the list did not answer the pages it should");
        std::printf("lists %d %.1f %.3f %.3f %.3f %.3f %zu %zu\n", bundles, fillSeconds, first.medianMs,
                    last.medianMs, search.medianMs, rare.medianMs, search.rows, rare.rows);
        std::fflush(stdout);
        server.stop();
    }
}
