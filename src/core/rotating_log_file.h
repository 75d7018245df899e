#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A log file that never grows past a size: when a line would take it over `maxBytes`, the file
// becomes "<name>.1" (the older ones move up one, the oldest beyond `keptFiles` goes) and a new
// one starts. Files and their folder are readable by the owner only. Not thread-safe: one writer
// owns it.
class RotatingLogFile {
public:
    RotatingLogFile(QString path, qint64 maxBytes, int keptFiles);
    ~RotatingLogFile();
    RotatingLogFile(const RotatingLogFile&) = delete;
    RotatingLogFile& operator=(const RotatingLogFile&) = delete;

    // Appends `line` (which ends with a line break) and flushes. False when the file cannot be
    // written; the line is then lost, which a log may afford.
    bool append(const QByteArray& line);

    const QString& path() const { return m_path; }
    // The name of the n-th older file (n ≥ 1).
    QString olderPath(int n) const;

private:
    bool ensureOpen();
    void rotate();

    QString m_path;
    qint64 m_maxBytes;
    int m_keptFiles;
    QFile m_file;
};
