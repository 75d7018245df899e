#include "presentation/updater/updater_options.h"

#include "core/service_registry.h"
#include "domain/modules/update/usecases/download_installer_use_case.h"
#include "domain/modules/update/usecases/get_version_info_use_case.h"

#include <QCoreApplication>

UpdaterOptions UpdaterOptions::forThisProgram() {
    UpdaterOptions options;
    ServiceRegistry& services = ServiceRegistry::instance();
    if (services.isRegistered<GetVersionInfoUseCase>())
        options.getVersionInfo = services.get<GetVersionInfoUseCase>();
    if (services.isRegistered<DownloadInstallerUseCase>())
        options.downloadInstaller = services.get<DownloadInstallerUseCase>();
    options.verifier = InstallerVerifier::forThisPlatform();
    options.starter = InstallerStarter::system();
    options.quit = [](int exitCode) { QCoreApplication::exit(exitCode); };
    return options;
}
