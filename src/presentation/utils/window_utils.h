#pragma once

class QWidget;

// Operations on the program's top-level window.
class WindowUtils {
public:
    // Switches the window between maximised and restored; a window whose minimum and
    // maximum sizes are equal stays as it is unless it is maximised. A hidden window only
    // records the state; it takes effect when the window is shown.
    static void toggleMaximized(QWidget* window);
};
