#pragma once

#include "data/core/record_store/box_lock.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The file behind one open box, <folder>/<name>.hive, held under <folder>/<name>.lock so
// that no second program writes it at the same time. Both files are readable and writable
// by their owner only. Every change is on disk before the call returns.
class BoxFile {
public:
    // Creates the folder and the file when they are missing. Throws RecordStoreError.
    BoxFile(const QString& folder, const QString& name);
    BoxFile(const BoxFile&) = delete;
    BoxFile& operator=(const BoxFile&) = delete;

    static QString filePath(const QString& folder, const QString& name);
    static QString lockPath(const QString& folder, const QString& name);

    QString path() const { return m_file.fileName(); }
    qsizetype size() const { return m_size; }

    QByteArray readAll();
    void append(const QByteArray& bytes);
    // Cuts the file to the given length.
    void truncate(qsizetype length);
    // Puts the bytes in place of the whole content in one step: after a crash the file
    // holds either the old content or the new one, never a mix or nothing.
    void replace(const QByteArray& bytes);

private:
    // Makes sure the folder exists (the lock file goes there first); gives the lock path.
    static QString prepareFolder(const QString& folder, const QString& name);
    void openFile();
    [[noreturn]] void fail(const QString& what, const QString& reason) const;

    QString m_folder;
    QString m_name;
    BoxLock m_lock;
    QFile m_file;
    qsizetype m_size = 0;
};
