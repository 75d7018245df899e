#pragma once

// Deliberately free of Qt: the Windows implementation is plain Win32 and is compile-checked on
// its own with a cross compiler.
#include <filesystem>
#include <memory>
#include <string>

// What a verifier concluded about a downloaded installer; `reason` says why it was refused
// (for the log, never shown).
struct InstallerVerdict {
    bool trusted = false;
    std::string reason;
};

// Decides whether a downloaded installer may be started: only a file signed by this
// program's own publisher may. Implementations never throw.
class InstallerVerifier {
public:
    virtual ~InstallerVerifier() = default;
    virtual InstallerVerdict verify(const std::filesystem::path& installer) const = 0;

    // The signature check of the platform the program runs on; where there is none, a verifier
    // that refuses every file.
    static std::shared_ptr<InstallerVerifier> forThisPlatform();
};
