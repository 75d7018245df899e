// zelmo-load-test: holds many concurrent clients against a running reference server and
// reports throughput, latency quantiles, errors and lost writes. See run.sh.
#include "latency_stats.h"
#include "load_worker.h"

#include <cstdio>
#include <cstdlib>
#include <httplib.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::map<std::string, std::string> parseArguments(int argc, char** argv) {
    std::map<std::string, std::string> values{{"host", "127.0.0.1"}, {"port", "7799"}, {"accounts", "20"},
                                              {"prefix", "load-"},   {"password", ""}, {"concurrency", "200"},
                                              {"duration", "30"},    {"baseline", "3"}};
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key.rfind("--", 0) != 0 || !values.count(key.substr(2))) {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            std::exit(2);
        }
        values[key.substr(2)] = argv[i + 1];
    }
    return values;
}

LoadWorker::Options workerOptions(const std::map<std::string, std::string>& args, int index,
                                  const std::string& run) {
    LoadWorker::Options options;
    options.host = args.at("host");
    options.port = std::stoi(args.at("port"));
    options.username = args.at("prefix") + std::to_string(index % std::stoi(args.at("accounts")));
    options.password = args.at("password");
    options.writePrefix = run + "-" + std::to_string(index) + "-";
    return options;
}

// Every name the server lists under the run's prefix, page by page.
std::set<std::string> storedNames(const std::map<std::string, std::string>& args, const std::string& run) {
    httplib::Client client(args.at("host"), std::stoi(args.at("port")));
    client.set_read_timeout(120);
    const nlohmann::json login{{"username", args.at("prefix") + "0"}, {"password", args.at("password")}};
    const auto signedIn = client.Post("/v1/auth/login", login.dump(), "application/json");
    std::set<std::string> names;
    if (!signedIn || signedIn->status != 200)
        return names;
    const httplib::Headers headers{
        {"Authorization",
         "Bearer " + nlohmann::json::parse(signedIn->body)["access_token"].get<std::string>()}};
    for (int page = 1;; ++page) {
        const auto result =
            client.Get("/v1/user?limit=500&search=" + run + "&page=" + std::to_string(page), headers);
        if (!result || result->status != 200)
            return names;
        const auto data = nlohmann::json::parse(result->body)["data"];
        for (const auto& user : data)
            names.insert(user["username"].get<std::string>());
        if (data.size() < 500)
            return names;
    }
}

void printStats(const char* title, const LatencyStats& stats, double seconds) {
    std::printf("%s: %zu requests in %.1f s = %.1f requests/s, %zu errors, p50 %.1f ms, p99 %.1f ms\n", title,
                stats.count(), seconds, double(stats.count()) / seconds, stats.errors(), stats.quantile(0.5),
                stats.quantile(0.99));
    for (const std::string& kind : stats.kinds())
        std::printf("  %-9s %7zu requests, p50 %8.1f ms, p99 %8.1f ms\n", kind.c_str(), stats.count(kind),
                    stats.quantile(kind, 0.5), stats.quantile(kind, 0.99));
}

} // namespace

int main(int argc, char** argv) {
    const auto args = parseArguments(argc, argv);
    const std::string run =
        "w" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1000000007);

    // Baseline: one client alone, to put the loaded figures in proportion.
    LoadWorker alone(workerOptions(args, 0, run + "b"));
    const auto baselineStart = Clock::now();
    alone.runUntil(baselineStart + std::chrono::seconds(std::stoi(args.at("baseline"))));
    const double baselineSeconds = std::chrono::duration<double>(Clock::now() - baselineStart).count();
    printStats("baseline, 1 client", alone.stats(), baselineSeconds);

    const int concurrency = std::stoi(args.at("concurrency"));
    std::vector<std::unique_ptr<LoadWorker>> workers;
    for (int i = 0; i < concurrency; ++i)
        workers.push_back(std::make_unique<LoadWorker>(workerOptions(args, i, run)));
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(std::stoi(args.at("duration")));
    std::vector<std::thread> threads;
    for (auto& worker : workers)
        threads.emplace_back([&worker, deadline] { worker->runUntil(deadline); });
    for (auto& thread : threads)
        thread.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    LatencyStats total;
    std::vector<std::string> written;
    std::map<std::string, int> failures;
    for (const auto& worker : workers) {
        total.merge(worker->stats());
        written.insert(written.end(), worker->written().begin(), worker->written().end());
        for (const auto& failure : worker->failures())
            ++failures[failure];
    }
    written.insert(written.end(), alone.written().begin(), alone.written().end());
    std::printf("load, %d clients:\n", concurrency);
    printStats("  all", total, seconds);
    for (const auto& [failure, count] : failures)
        std::printf("  failure %s x%d\n", failure.c_str(), count);

    const std::set<std::string> stored = storedNames(args, run);
    std::size_t lost = 0;
    for (const auto& name : written)
        lost += stored.count(name) ? 0 : 1;
    std::printf("writes: %zu accepted, %zu stored, %zu lost\n", written.size(), stored.size(), lost);
    std::printf("p99 under load / p50 alone: list %.1fx, sign-in %.1fx\n",
                total.quantile("list", 0.99) / std::max(0.001, alone.stats().quantile("list", 0.5)),
                total.quantile("sign-in", 0.99) / std::max(0.001, alone.stats().quantile("sign-in", 0.5)));
    return total.errors() == 0 && lost == 0 && stored.size() == written.size() ? 0 : 1;
}
