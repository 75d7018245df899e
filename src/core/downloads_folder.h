#pragma once

#include <QString>

// Where files the user keeps (checklist PDFs) are written. The program uses the desktop's
// downloads folder; tests register a folder of their own before start-up, so nothing lands in
// the real one.
struct DownloadsFolder {
    QString path;

    // The desktop's downloads folder, made when it is missing; empty when there is none.
    static QString ofDesktop();
};
