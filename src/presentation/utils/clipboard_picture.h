#pragma once

#include <QCoroTask>
#include <QString>

// Puts a server picture on the clipboard the way desktops paste pictures: as a copied file (the
// original bytes, named after the address) for file managers and mail programs, and as a decoded
// image for programs that take pixels.
//
// The file lives in a private folder that exists as long as the program does, since the
// clipboard only points at it; each copy replaces the file of the copy before.
class ClipboardPicture {
public:
    // False when the picture could not be fetched or stored; the clipboard is then left as it was.
    static QCoro::Task<bool> copy(QString url);

    // The file the last copy put on the clipboard; empty before the first.
    static QString lastFile();
};
