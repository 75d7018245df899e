// zelmo-server-benchmark: the reference server at volume, on data folders made by zelmo-fill.
//
//   zelmo-server-benchmark --server BIN --fill BIN --work DIR [--runs N] lists N… | report N… | memory
//   [QUALITY…]
//
// The benchmark account's password is read from ZELMO_BENCH_PASSWORD (made up when not set).
#include "list_benchmark.h"
#include "memory_benchmark.h"
#include "report_benchmark.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    BenchSetup setup;
    setup.password = qEnvironmentVariableIsEmpty("ZELMO_BENCH_PASSWORD")
                         ? std::string("bench-") + std::to_string(std::random_device{}())
                         : qEnvironmentVariable("ZELMO_BENCH_PASSWORD").toStdString();
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--server" && hasValue)
            setup.serverBinary = argv[++i];
        else if (argument == "--fill" && hasValue)
            setup.fillBinary = argv[++i];
        else if (argument == "--work" && hasValue)
            setup.workDir = argv[++i];
        else if (argument == "--runs" && hasValue)
            setup.runs = std::max(1, std::atoi(argv[++i]));
        else
            rest.push_back(argument);
    }
    if (setup.serverBinary.empty() || setup.fillBinary.empty() || setup.workDir.empty() || rest.empty()) {
        std::fprintf(stderr, "usage: zelmo-server-benchmark --server BIN --fill BIN --work DIR [--runs N] "
                             "lists N... | report N... | memory [QUALITY...]\n");
        return 2;
    }
    try {
        const std::string scenario = rest.front();
        for (std::size_t i = 1; i < rest.size(); ++i) {
            if (scenario == "lists")
                ListBenchmark::run(setup, std::stoi(rest[i]));
            else if (scenario == "report")
                ReportBenchmark::run(setup, std::stoi(rest[i]));
        }
        if (scenario == "memory")
            MemoryBenchmark::run(setup, rest.size() > 1
                                            ? std::vector<std::string>(rest.begin() + 1, rest.end())
                                            : std::vector<std::string>{"ld"});
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zelmo-server-benchmark: %s\n", failure.what());
        return 1;
    }
}
