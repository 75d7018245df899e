#pragma once

#include "support/network_fault.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

// One thing the user does that needs the server, as the fault matrix drives it: the request it
// makes, how to start it, what the user sees when it ends, and how a second try is told to work.
struct FaultedFeature {
    // The request under fault: method and path; a path ending in '*' is a prefix.
    QByteArray method;
    QString path;
    // What the user does (the first time, under the fault).
    std::function<void()> act;
    // Nothing while the feature is still busy; then what the user was shown: a message, or an
    // empty text for the quiet outcome.
    std::function<std::optional<QString>()> seen;
    // The quiet outcome is the one this feature is meant to have: for every fault, or for these.
    bool quiet = false;
    QList<NetworkFault> quietOn;
    // Puts away what the failure left on screen (default: every dialog closes).
    std::function<void()> dismiss;
    // The next try once the fault is gone (default: act again).
    std::function<void()> retry;
    std::function<bool()> succeeded;
    // The longest a hanging and a dripping request may take before it ends.
    std::chrono::milliseconds hangLimit{0};
    std::chrono::milliseconds dripLimit{0};
    // Where the feature writes the user's file; checked for anything left behind.
    QString downloadFolder;
};
