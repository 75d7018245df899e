#pragma once

#include <QString>

// An exclusive lock on a box's lock file, held by the operating system for as long as this
// object lives. Because the system drops it when the process ends, a program that was killed
// leaves no lock behind, whatever moment it died at. The file itself stays in place and is
// readable and writable by its owner only.
class BoxLock {
public:
    // Throws RecordStoreError when the file cannot be made or another process holds it.
    explicit BoxLock(const QString& path);
    ~BoxLock();
    BoxLock(const BoxLock&) = delete;
    BoxLock& operator=(const BoxLock&) = delete;

private:
#ifdef Q_OS_WIN
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};
