#pragma once

#include <QString>

// A name from the server turned into one plain file name that stays inside the folder it is
// written to, on every desktop the client runs on.
class LocalFileName {
public:
    // Path separators, characters that Windows refuses (< > : " | ? *) and control characters
    // become "_"; trailing dots and spaces (which Windows drops, so "a." and "a" would meet, and
    // ".." would climb) become "_"; a device name (CON, NUL, COM1, ...) gets a leading "_"; an empty
    // name becomes "_"; a name longer than 200 UTF-8 bytes is cut there.
    static QString of(const QString& name);
};
