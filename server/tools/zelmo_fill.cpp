// zelmo-fill: fills a data folder with made-up bundles, workflows and users for volume tests
// and benchmarks (see the server's README).
#include "app/zelmo_server.h"
#include "fill/data_fill.h"
#include "fill/fill_options.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

using namespace zserver;

int main(int argc, char** argv) {
    // The generated pictures are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::string error;
    const auto options = FillOptions::parse(QCoreApplication::arguments(), error);
    if (!options) {
        std::fprintf(stderr, "zelmo-fill: %s\n%s", error.c_str(), FillOptions::usage());
        return 2;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        ZelmoServer server(options->dataDir);
        const DataFill::Summary summary = DataFill(server, *options).run();
        std::printf(
            "filled %s: %lld bundles (%lld pictures), %lld workflows (%lld steps), %lld users in %.1f s\n",
            server.dataDir().c_str(), summary.bundles, summary.pictures, summary.workflows, summary.steps,
            summary.users, double(timer.elapsed()) / 1000.0);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zelmo-fill: %s\n", failure.what());
        return 1;
    }
}
