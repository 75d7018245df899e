#pragma once

// Plain C++ and Win32 only (no Qt): built on Windows alone, and compile-checked elsewhere with
// a cross compiler.
#include "core/installer/installer_verifier.h"

#include <string>

// The publisher whose signature an installer must carry: the signing certificate's subject
// (its simple display name, usually the CN) and the certificate's thumbprint, SHA-1 (40 hex
// digits) or SHA-256 (64), upper or lower case, spaces and colons ignored.
struct PinnedPublisher {
    std::wstring subject;
    std::string thumbprint;
};

// Trusts an installer only when Windows accepts its Authenticode signature (the certificate
// chain up to a trusted root, revocation checked for every certificate but the root, failing
// closed when that cannot be decided) and the signing certificate is the pinned one. With no
// publisher pinned every installer is refused.
class WindowsInstallerVerifier final : public InstallerVerifier {
public:
    explicit WindowsInstallerVerifier(PinnedPublisher publisher);

    // The publisher fixed when the program was built (the build settings
    // ZELMO_PUBLISHER_SUBJECT and ZELMO_PUBLISHER_THUMBPRINT); empty when not set.
    static PinnedPublisher pinnedPublisher();
    // Upper-case hex digits only; empty when `text` holds anything but hex digits, spaces and
    // colons, or when the digits are not 40 or 64.
    static std::string normalizedThumbprint(const std::string& text);

    InstallerVerdict verify(const std::filesystem::path& installer) const override;

private:
    PinnedPublisher m_publisher;
};
