#pragma once

class QWidget;

// Signing out, from wherever it starts (the profile menu, deleting one's own account): the
// window goes back to the fixed sign-in size, the picture cache forgets this account's pictures,
// and AuthController ends the session; the root view then shows the sign-in page.
class SignOut {
public:
    // `window` may be null (nothing is resized then).
    static void now(QWidget* window);
};
