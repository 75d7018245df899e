#pragma once

#include <QSet>
#include <QString>

// Hands out names that differ from every name handed out before, ignoring case, so that all of
// them can live side by side in one folder or ZIP file even where "A.jpg" and "a.jpg" are one
// file (Windows, macOS): "a.jpg", "a (2).jpg", "a (3).jpg", ...
class UniqueNames {
public:
    // `name` when it is still free, else the first free numbered form of it; it is taken from then on.
    QString take(const QString& name);
    bool isTaken(const QString& name) const;

    // "a.jpg", 2 → "a (2).jpg". The number goes before the last suffix only ("a.tar (2).gz"); a
    // name with no suffix or only a leading dot (".profile") gets it at the end.
    static QString numbered(const QString& name, int number);

private:
    QSet<QString> m_taken; // case-folded
};
