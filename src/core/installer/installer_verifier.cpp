#include "core/installer/installer_verifier.h"

#include "core/installer/refusing_installer_verifier.h"

#ifdef _WIN32
#include "core/installer/win/windows_installer_verifier.h"
#endif

std::shared_ptr<InstallerVerifier> InstallerVerifier::forThisPlatform() {
#ifdef _WIN32
    return std::make_shared<WindowsInstallerVerifier>(WindowsInstallerVerifier::pinnedPublisher());
#else
    return std::make_shared<RefusingInstallerVerifier>();
#endif
}
