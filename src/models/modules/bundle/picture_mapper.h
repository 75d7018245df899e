#pragma once

#include "models/modules/bundle/picture_api_dto.h"
#include "models/modules/bundle/picture_entity.h"

namespace PictureMapper {
// A null name becomes the empty text.
PictureEntity mapApiToEntity(const PictureApiDto& dto);
} // namespace PictureMapper
