#pragma once

#include <QString>
#include <functional>

// Opens a local file with the program the desktop associates with its type. Tests put a
// recorder in its place, so that nothing is ever started from a test.
class DocumentOpener {
public:
    // True when the desktop took the file.
    using Opener = std::function<bool(const QString& path)>;

    static bool open(const QString& path);
    // Replaces the opener; an empty one restores the desktop's.
    static void setOpener(Opener opener);
};
