#pragma once

#include <QSize>

// Sizes the window takes whatever page it shows: pages below the root window need them too
// (the sign-in picture is prepared for the sign-in height before the window exists).
struct WindowSizes {
    // The window while nobody is signed in: fixed, neither smaller nor larger.
    static constexpr QSize signIn{1000, 700};
};
