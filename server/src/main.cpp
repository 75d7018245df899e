#include "app/deployment.h"
#include "app/seed_file.h"
#include "app/server_options.h"
#include "app/zelmo_server.h"
#include "base/allocator_settings.h"
#include "base/open_file_limit.h"
#include "demo/demo_seeder.h"
#include "demo/demo_users.h"
#include "users/account_seeder.h"

#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <pthread.h>

using namespace zserver;

namespace {

std::string urlHost(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

int run(const ServerOptions& options, const sigset_t& stopSignals) {
    // From the environment rather than the command line, where every user of the machine sees it.
    Deployment deployment;
    deployment.database = qEnvironmentVariable("ZELMO_DATABASE").toStdString();
    deployment.signingKeyFile = qEnvironmentVariable("ZELMO_SIGNING_KEY_FILE").toStdString();
    ZelmoServer server(options.dataDir, deployment);
    if (options.seedFile) {
        AccountSeeder seeder(server.database(), server.passwordHasher());
        SeedFile::apply(*options.seedFile, seeder);
    }
    if (options.demo) {
        std::optional<std::string> adminPassword;
        if (!qEnvironmentVariableIsEmpty("ZELMO_ADMIN_PASSWORD"))
            adminPassword = qEnvironmentVariable("ZELMO_ADMIN_PASSWORD").toStdString();
        if (const auto generated = DemoSeeder::seedOnce(server, adminPassword)) {
            std::printf("demo user: %s\ndemo password: %s\n", DemoUsers::AdminName, generated->c_str());
            std::fflush(stdout);
        }
    }
    const int port = server.listen(options.host, options.port);
    if (port < 0) {
        std::fprintf(stderr, "zelmo-server: cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    std::printf("listening on http://%s:%d\n", urlHost(options.host).c_str(), port);
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    AllocatorSettings::apply();
    OpenFileLimit::raiseToHard();
    // Pictures and PDFs are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Blocked before any thread starts, so every thread inherits the mask and only the main
    // thread's sigwait() receives the request to stop.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    // Read before the application exists, so that --help and --version need no platform at all.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    std::string error;
    const auto options = ServerOptions::parse(arguments, error);
    if (!options) {
        std::fprintf(stderr, "zelmo-server: %s\n%s", error.c_str(), ServerOptions::usage());
        return 2;
    }
    if (options->help || options->version) {
        std::fputs((options->help ? ServerOptions::helpText() : ServerOptions::versionText()).c_str(),
                   stdout);
        return 0;
    }

    QGuiApplication app(argc, argv);
    try {
        return run(*options, stopSignals);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zelmo-server: %s\n", failure.what());
        return 1;
    }
}
