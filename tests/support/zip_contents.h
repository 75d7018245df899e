#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace test_support {

// A ZIP file as libzip reads it back (consistency checks on), entries in archive order.
struct ZipContents {
    struct Entry {
        QString name;
        QByteArray bytes;
        bool stored = false; // kept uncompressed
    };
    QList<Entry> entries;
    QString error; // empty when the archive and every entry could be read

    QStringList names() const;
    static ZipContents read(const QString& path);
};

} // namespace test_support
