#pragma once

#include "http/spool_file.h"

#include <QIODevice>

namespace zserver {

// The kept bytes of an uploaded file, read in place from the upload's spool file, for the
// picture reader and for copying into the store without holding the file in memory.
class SpoolRangeDevice : public QIODevice {
public:
    explicit SpoolRangeDevice(SpoolFile::Range range);

    bool isSequential() const override { return false; }
    qint64 size() const override { return qint64(m_range.kept); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    SpoolFile::Range m_range;
};

} // namespace zserver
