#pragma once

#include "core/app_identity.h"
#include "core/installer/installer_verifier.h"
#include "presentation/updater/installer_starter.h"

#include <functional>
#include <memory>

class DownloadInstallerUseCase;
class GetVersionInfoUseCase;

// Everything an updater needs from outside, so that tests can replace each piece. The feed is
// read through the update module's use cases, whose repository keeps the network limits.
struct UpdaterOptions {
    // The running version and the channel followed.
    AppIdentity identity = AppIdentity::current();
    std::shared_ptr<GetVersionInfoUseCase> getVersionInfo;
    std::shared_ptr<DownloadInstallerUseCase> downloadInstaller;
    std::shared_ptr<InstallerVerifier> verifier;
    std::shared_ptr<InstallerStarter> starter;
    // Ends the program once the installer runs.
    std::function<void(int exitCode)> quit;

    // The program's own: its identity, the registered use cases, the platform's verifier, the
    // desktop's starter and an ordinary exit of the event loop.
    static UpdaterOptions forThisProgram();
};
