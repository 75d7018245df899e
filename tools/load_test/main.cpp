// zelmo-load-test: holds many concurrent clients against a running reference server and
// reports throughput, latency quantiles per kind of request, errors and lost writes. See run.sh.
#include "attack_rows.h"
#include "browse_worker.h"
#include "latency_stats.h"
#include "load_worker.h"
#include "slow_connections.h"

#include <cstdio>
#include <cstdlib>
#include <httplib.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::map<std::string, std::string> parseArguments(int argc, char** argv) {
    std::map<std::string, std::string> values{
        {"host", "127.0.0.1"}, {"port", "7799"},       {"accounts", "20"},        {"prefix", "load-"},
        {"password", ""},      {"concurrency", "200"}, {"duration", "30"},        {"baseline", "3"},
        {"mode", "browse"},    {"slow", "0"},          {"slow-from", "127.0.0.2"}, {"attack-count", "2000"},
        {"attack-addresses", "50"}, {"row-seconds", "15"}, {"goal-ms", "1000"}};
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

// A client of the run's mode for account `index`; a write client registers names under `run`.
std::unique_ptr<LoadClient> makeClient(const std::map<std::string, std::string>& args, int index,
                                       const std::string& run) {
    LoadClient::Account account;
    account.host = args.at("host");
    account.port = std::stoi(args.at("port"));
    account.username = args.at("prefix") + std::to_string(index % std::stoi(args.at("accounts")));
    account.password = args.at("password");
    if (args.at("mode") == "browse")
        return std::make_unique<BrowseWorker>(account, unsigned(index + 1));
    LoadWorker::Options options;
    options.writePrefix = run + "-" + std::to_string(index) + "-";
    return std::make_unique<LoadWorker>(account, options);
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
        std::printf("  %-9s %7zu requests, p50 %8.1f ms, p99 %8.1f ms, max %8.1f ms\n", kind.c_str(),
                    stats.count(kind), stats.quantile(kind, 0.5), stats.quantile(kind, 0.99),
                    stats.quantile(kind, 1.0));
}

// The attack rows: a normal client's latency beside idle and dribbling connections.
int runAttack(const std::map<std::string, std::string>& args) {
    // Thousands of sockets: the soft limit of open files goes up to the hard one.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    AttackRows::Options options;
    options.account.host = args.at("host");
    options.account.port = std::stoi(args.at("port"));
    options.account.username = args.at("prefix") + "0";
    options.account.password = args.at("password");
    options.attack.host = args.at("host");
    options.attack.port = options.account.port;
    options.attack.count = std::stoi(args.at("attack-count"));
    options.attack.addresses = std::stoi(args.at("attack-addresses"));
    options.rowTime = std::chrono::seconds(std::stoi(args.at("row-seconds")));
    options.goalMs = std::stod(args.at("goal-ms"));
    using Kind = AttackConnections::Kind;
    const bool passed = AttackRows(options).run({Kind::Idle, Kind::Header, Kind::Body});
    std::printf("attack rows: %s (goal: no failed request, p99 at most %.0f ms)\n", passed ? "passed" : "MISSED",
                options.goalMs);
    return passed ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const auto args = parseArguments(argc, argv);
    if (args.at("mode") == "attack")
        return runAttack(args);
    const bool browsing = args.at("mode") == "browse";
    if (!browsing && args.at("mode") != "write") {
        std::fprintf(stderr, "--mode is browse, write or attack\n");
        return 2;
    }
    const std::string run =
        "w" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1000000007);

    // Baseline: one client alone, to put the loaded figures in proportion.
    const auto alone = makeClient(args, 0, run + "b");
    const auto baselineStart = Clock::now();
    alone->runUntil(baselineStart + std::chrono::seconds(std::stoi(args.at("baseline"))));
    const double baselineSeconds = std::chrono::duration<double>(Clock::now() - baselineStart).count();
    printStats("baseline, 1 client", alone->stats(), baselineSeconds);

    // Held for the whole run: connections that never finish their header.
    SlowConnections slow(args.at("host"), std::stoi(args.at("port")), args.at("slow-from"),
                         std::stoi(args.at("slow")));

    const int concurrency = std::stoi(args.at("concurrency"));
    std::vector<std::unique_ptr<LoadClient>> clients;
    for (int i = 0; i < concurrency; ++i)
        clients.push_back(makeClient(args, i, run));
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(std::stoi(args.at("duration")));
    std::vector<std::thread> threads;
    for (auto& client : clients)
        threads.emplace_back([&client, deadline] { client->runUntil(deadline); });
    for (auto& thread : threads)
        thread.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    LatencyStats total;
    std::vector<std::string> written = alone->written();
    std::map<std::string, int> failures;
    for (const auto& client : clients) {
        total.merge(client->stats());
        const auto names = client->written();
        written.insert(written.end(), names.begin(), names.end());
        for (const auto& failure : client->failures())
            ++failures[failure];
    }
    std::printf("load, %d %s clients:\n", concurrency, args.at("mode").c_str());
    printStats("  all", total, seconds);
    for (const auto& [failure, count] : failures)
        std::printf("  failure %s x%d\n", failure.c_str(), count);
    if (slow.opened() > 0)
        std::printf("slow connections from %s: %d opened, %d closed by the server during the run\n",
                    args.at("slow-from").c_str(), slow.opened(), slow.closedByServer());

    std::size_t lost = 0;
    std::size_t stored = 0;
    if (!browsing) {
        const std::set<std::string> names = storedNames(args, run);
        for (const auto& name : written)
            lost += names.count(name) ? 0 : 1;
        stored = names.size();
        std::printf("writes: %zu accepted, %zu stored, %zu lost\n", written.size(), stored, lost);
    }
    const std::string probe = browsing ? "bundles" : "list";
    std::printf("p99 under load / p50 alone: %s %.1fx, sign-in %.1fx\n", probe.c_str(),
                total.quantile(probe, 0.99) / std::max(0.001, alone->stats().quantile(probe, 0.5)),
                total.quantile("sign-in", 0.99) / std::max(0.001, alone->stats().quantile("sign-in", 0.5)));
    return total.errors() == 0 && lost == 0 && stored == written.size() ? 0 : 1;
}
