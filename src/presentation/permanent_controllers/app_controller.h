#pragma once

#include "core/controller.h"
#include "core/observable.h"

// Shared application state: the version text shown on every page, the release flag.
class AppController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    Observable<QString> appVersion;
    // The sign-in page shows its registration success view.
    Observable<bool> registrationSucceeded{false};
    // Set while files are dragged over the window (large dialogs veil themselves).
    Observable<bool> isDragOver{false};

#ifdef ZELMO_RELEASE_BUILD
    static constexpr bool isRelease = true;
#else
    static constexpr bool isRelease = false;
#endif
};
