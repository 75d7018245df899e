#pragma once

#include "core/installer/installer_verifier.h"

// For platforms without a code-signature check of installers: nothing downloaded is ever
// trusted, so no installer is ever started there.
class RefusingInstallerVerifier final : public InstallerVerifier {
public:
    InstallerVerdict verify(const std::filesystem::path&) const override {
        return {.trusted = false, .reason = "installers cannot be verified on this platform"};
    }
};
