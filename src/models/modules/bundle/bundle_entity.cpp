#include "models/modules/bundle/bundle_entity.h"

#include "models/modules/bundle/record_text.h"

QString BundleEntity::toString() const {
    using namespace RecordText;
    return QStringLiteral("BundleEntity(id: %1, name: %2, count: %3, hasBroken: %4, hasTrashed: %5, "
                          "isSolved: %6, updatedAt: %7, thumbnailUrl: %8)")
        .arg(id, name, of(count), of(hasBroken), of(hasTrashed), of(isSolved), of(updatedAt), thumbnailUrl);
}

size_t qHash(const BundleEntity& b, size_t seed) {
    return RecordText::hashFields(seed, QStringLiteral("BundleEntity"), b.id, b.name, b.count, b.hasBroken,
                                  b.hasTrashed, b.isSolved, b.updatedAt, b.thumbnailUrl);
}
