#pragma once

#include <QHashFunctions>
#include <QString>

// One local file to upload, by its path.
struct FileModel {
    QString file;

    bool operator==(const FileModel&) const = default;
    QString toString() const { return QStringLiteral("FileModel(file: %1)").arg(file); }
};

inline size_t qHash(const FileModel& model, size_t seed = 0) { return qHash(model.file, seed); }
