#pragma once

#include "data/core/record_store/hive_boxes.h"

#include <QFile>
#include <QTemporaryDir>

namespace test_support {

// The program's record store prepared in a fresh temporary folder, closed again at the end.
class TempRecordStore {
public:
    TempRecordStore() { HiveBoxes::init(m_dir.path()); }
    ~TempRecordStore() { HiveBoxes::close(); }
    TempRecordStore(const TempRecordStore&) = delete;
    TempRecordStore& operator=(const TempRecordStore&) = delete;

    QString folder() const { return m_dir.path(); }
    QString boxPath(const QString& box) const { return BoxFile::filePath(m_dir.path(), box); }
    QString lockPath(const QString& box) const { return BoxFile::lockPath(m_dir.path(), box); }

    QByteArray boxBytes(const QString& box) const {
        QFile file(boxPath(box));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeBoxBytes(const QString& box, const QByteArray& bytes) const {
        QFile file(boxPath(box));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the box file");
    }

private:
    QTemporaryDir m_dir;
};

} // namespace test_support
