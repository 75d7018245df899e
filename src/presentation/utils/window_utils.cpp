#include "presentation/utils/window_utils.h"

#include <QWidget>

void WindowUtils::toggleMaximized(QWidget* window) {
    if (!window || !window->isWindow())
        return;
    // A window of fixed size is never maximised: some platforms then ignore the fixed size
    // and stretch the sign-in page over the screen. Restoring is always allowed.
    const bool maximized = window->windowState().testFlag(Qt::WindowMaximized);
    if (!maximized && window->minimumSize() == window->maximumSize())
        return;
    window->setWindowState(window->windowState() ^ Qt::WindowMaximized);
}
