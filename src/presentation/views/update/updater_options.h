#pragma once

#include "core/request_limits.h"
#include "presentation/views/update/installer_starter.h"
#include "presentation/views/update/installer_verifier.h"

#include <chrono>
#include <functional>
#include <memory>

// Everything an updater needs from outside, so that tests can replace each piece.
struct UpdaterOptions {
    // Follow the release channel (no suffix) instead of the test channel ("_dev").
    bool isRelease = false;
    // Until the request has been sent, for each request.
    std::chrono::milliseconds connectTimeout{5000};
    // From sending to the last byte of the version document.
    std::chrono::milliseconds replyTimeout{10000};
    // The longest the installer download may go without receiving anything.
    std::chrono::milliseconds installerIdleTimeout{60000};
    // The least pace of the installer download (only its pace fields count).
    RequestLimits installerPace{.minBytesPerSecond = 1024, .rateWindow = std::chrono::seconds(30)};
    std::shared_ptr<InstallerVerifier> verifier;
    std::shared_ptr<InstallerStarter> starter;
    // Ends the program once the installer runs.
    std::function<void(int exitCode)> quit;

    // The program's own: its channel, the registered network limits, the platform's verifier, the
    // desktop's starter and an ordinary exit of the event loop.
    static UpdaterOptions forThisProgram();
};
