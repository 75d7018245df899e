#pragma once

#include <QCoroTask>
#include <QString>

// Opens the update window from the home screen, at most one at a time: a home screen that
// opens again while a check still runs starts no second one. A program whose own version text
// is no version (a development run) has nothing to compare and opens no window.
class UpdateWindowOpener {
public:
    static void openOnce();
    static bool isOpen();

private:
    static QCoro::Task<> open();
};
