#include "presentation/views/update/updater_options.h"

#include "core/network_timeouts.h"
#include "core/service_registry.h"
#include "presentation/permanent_controllers/app_controller.h"

#include <QCoreApplication>

UpdaterOptions UpdaterOptions::forThisProgram() {
    UpdaterOptions options;
    options.isRelease = AppController::isRelease;
    ServiceRegistry& services = ServiceRegistry::instance();
    const NetworkTimeouts limits =
        services.isRegistered<NetworkTimeouts>() ? *services.get<NetworkTimeouts>() : NetworkTimeouts::production();
    options.connectTimeout = limits.updates.connect;
    options.replyTimeout = limits.updates.total;
    options.installerIdleTimeout = limits.updates.receive;
    options.installerPace = {.minBytesPerSecond = limits.updates.minBytesPerSecond,
                             .rateWindow = limits.updates.rateWindow};
    options.verifier = InstallerVerifier::forThisPlatform();
    options.starter = InstallerStarter::system();
    options.quit = [](int exitCode) { QCoreApplication::exit(exitCode); };
    return options;
}
