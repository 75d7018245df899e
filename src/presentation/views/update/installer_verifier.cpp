#include "presentation/views/update/installer_verifier.h"

#include "presentation/views/update/refusing_installer_verifier.h"

#ifdef _WIN32
#include "presentation/views/update/win/windows_installer_verifier.h"
#endif

std::shared_ptr<InstallerVerifier> InstallerVerifier::forThisPlatform() {
#ifdef _WIN32
    return std::make_shared<WindowsInstallerVerifier>(WindowsInstallerVerifier::pinnedPublisher());
#else
    return std::make_shared<RefusingInstallerVerifier>();
#endif
}
