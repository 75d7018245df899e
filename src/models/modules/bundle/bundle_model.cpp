#include "models/modules/bundle/bundle_model.h"

#include "models/modules/bundle/record_text.h"

QString BundleModel::toString() const {
    return QStringLiteral("BundleModel(name: %1, files: %2, type: %3)")
        .arg(name, RecordText::ofList(files),
             type ? QStringLiteral("BundleType.") + bundleTypeName(*type) : QStringLiteral("null"));
}

size_t qHash(const BundleModel& model, size_t seed) {
    return RecordText::hashFields(seed, QStringLiteral("BundleModel"), model.name, model.files,
                                  model.type ? int(*model.type) : -1);
}

BundleModel BundleModel::ofFiles(QString name, const QStringList& paths, std::optional<BundleType> type) {
    BundleModel bundle;
    bundle.name = std::move(name);
    for (const QString& path : paths)
        bundle.files.append(FileModel{path});
    bundle.type = type;
    return bundle;
}
