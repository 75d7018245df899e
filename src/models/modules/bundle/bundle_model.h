#pragma once

#include "models/modules/bundle/bundle_type.h"
#include "models/modules/bundle/file_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A batch of local files to upload into the bundle `name` (which need not exist yet). The kind
// is not sent.
struct BundleModel {
    QString name;
    QList<FileModel> files;
    std::optional<BundleType> type;

    // The local files at `paths`, in order, for the bundle `name`.
    static BundleModel ofFiles(QString name, const QStringList& paths, std::optional<BundleType> type = std::nullopt);

    bool operator==(const BundleModel&) const = default;
    QString toString() const;
};

size_t qHash(const BundleModel& model, size_t seed = 0);
