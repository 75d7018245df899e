#include "models/modules/bundle/bundle_mapper.h"

namespace {
bool atLeastOne(const std::optional<qint64>& flag) { return flag.value_or(0) >= 1; }
} // namespace

BundleEntity BundleMapper::mapApiToEntity(const BundleApiDto& dto) {
    BundleEntity bundle;
    bundle.id = dto.id;
    bundle.name = dto.name;
    bundle.count = int(dto.count);
    bundle.hasBroken = atLeastOne(dto.hasBroken);
    bundle.hasTrashed = atLeastOne(dto.isTrashedImages);
    bundle.isSolved = atLeastOne(dto.isSolved);
    bundle.updatedAt = dto.updatedAt;
    if (!dto.images.isEmpty())
        bundle.thumbnailUrl = dto.images.first();
    return bundle;
}
