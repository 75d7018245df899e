#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

class QIODevice;

// Writes a ZIP file whose entries are stored as they are (pictures do not compress), streaming
// each file through a fixed buffer, so memory stays flat however big the bundle. Names are
// written as UTF-8 and flagged so. ZIP64 records are written where a size, an offset or the
// number of entries outgrows the classic fields (4 GiB, 65,535 entries).
//
// The device must be open for writing and seekable (QFile, QSaveFile, QBuffer): each entry's
// checksum is written into its header once the entry's data went out. On a failure the device
// holds a broken archive: callers write under a temporary name and throw it away.
//
//     StoredZipWriter zip(&file);
//     if (!zip.addFile("a.jpg", "/tmp/x/a.jpg") || !zip.finish())
//         qWarning() << zip.errorString();
class StoredZipWriter {
public:
    static constexpr qint64 chunkBytes = 1024 * 1024;

    explicit StoredZipWriter(QIODevice* device);

    // Adds the content of the file at `path` as entry `entryName` (a relative name with "/" between
    // folders; no "..", no "\", unique), dated like the file. False on failure (errorString()).
    bool addFile(const QString& entryName, const QString& path);
    // Writes the central directory. Nothing can be added afterwards.
    bool finish();

    QString errorString() const { return m_error; }
    qsizetype entryCount() const { return m_entries.size(); }

    // Writes ZIP64 records for every entry and the directory, as if everything were big; for
    // readers' tests of those records, which real sizes reach only beyond 4 GiB.
    void setForceZip64(bool force) { m_forceZip64 = force; }

private:
    struct Entry {
        QByteArray name; // UTF-8
        quint32 crc = 0;
        quint64 size = 0;
        quint64 offset = 0; // of the local header
        quint16 dosTime = 0;
        quint16 dosDate = 0;
        bool zip64 = false;
    };

    bool fail(const QString& message);
    bool write(const QByteArray& bytes);
    bool needsZip64(quint64 value) const;
    bool streamFile(const QString& path, Entry& entry);
    QByteArray localHeader(const Entry& entry) const;
    QByteArray centralHeader(const Entry& entry) const;
    QByteArray endRecords(quint64 directoryOffset, quint64 directorySize) const;

    QIODevice* m_device;
    QList<Entry> m_entries;
    QSet<QByteArray> m_names;
    QString m_error;
    QByteArray m_buffer;
    bool m_finished = false;
    bool m_forceZip64 = false;
};
