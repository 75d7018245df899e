#pragma once

#include "models/modules/bundle/bundle_api_dto.h"
#include "models/modules/bundle/bundle_entity.h"

namespace BundleMapper {
// Flags of 1 or more are true; 0, negative numbers and null are false. Every image address
// becomes a picture that knows only its address.
BundleEntity mapApiToEntity(const BundleApiDto& dto);
} // namespace BundleMapper
