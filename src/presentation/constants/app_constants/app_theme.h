#pragma once

class QApplication;
class QPalette;

// The program is drawn light whatever the desktop's theme: parts left to Qt's own drawing
// (scroll bars, calendars, pickers, menus) would otherwise come out dark on a dark desktop
// next to our white pages.
class AppTheme {
public:
    static QPalette lightPalette();
    // The platform-neutral style with the light palette, for the whole application.
    static void apply(QApplication& application);
};
