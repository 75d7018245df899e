#pragma once

#include <QStringList>

class QMimeData;

// Decides which local files may go into a bundle. A file counts as a picture by what it holds,
// not by its name: the server keeps JPEG, PNG, BMP and GIF pictures, so a text file named
// "x.png", a folder or a file that cannot be read is left out before anything is sent.
class MediaIntake {
public:
    struct Sorted {
        QStringList pictures; // paths, in the order given (repeats kept)
        QStringList leftOut;  // names (not paths) of what was left out, in the order given
        bool operator==(const Sorted&) const = default;
    };

    // The formats, as the image reader names them when it reads the content.
    static const QStringList& pictureFormats();
    // The picker's filter, e.g. "Pictures (*.jpg *.jpeg *.png *.bmp *.gif)", translated.
    static QString pickerFilter();

    static bool isPicture(const QString& path);
    static Sorted sort(const QStringList& paths);
    // The dropped items as local paths; what is no local file (a web address) is named in
    // `leftOut` by its address.
    static QStringList localPaths(const QMimeData* mime, QStringList* leftOut = nullptr);
    // The line that tells which items were left out (translated), empty when none was.
    static QString leftOutMessage(const QStringList& leftOut);
};
