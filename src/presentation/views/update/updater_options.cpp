#include "presentation/views/update/updater_options.h"

#include "presentation/permanent_controllers/app_controller.h"

#include <QCoreApplication>

UpdaterOptions UpdaterOptions::forThisProgram() {
    UpdaterOptions options;
    options.isRelease = AppController::isRelease;
    options.verifier = InstallerVerifier::forThisPlatform();
    options.starter = InstallerStarter::system();
    options.quit = [](int exitCode) { QCoreApplication::exit(exitCode); };
    return options;
}
