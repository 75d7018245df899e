#pragma once

#include <QHashFunctions>
#include <QString>

// One local file to upload, by its path. The server is told `uploadName` as the file's name when
// it is set (a work copy under a local name that stands for a picture of another name), otherwise
// the last component of the path.
struct FileModel {
    QString file;
    QString uploadName{};

    bool operator==(const FileModel&) const = default;
    QString toString() const {
        return uploadName.isEmpty() ? QStringLiteral("FileModel(file: %1)").arg(file)
                                    : QStringLiteral("FileModel(file: %1, uploadName: %2)").arg(file, uploadName);
    }
};

inline size_t qHash(const FileModel& model, size_t seed = 0) {
    return qHash(model.uploadName, qHash(model.file, seed));
}
