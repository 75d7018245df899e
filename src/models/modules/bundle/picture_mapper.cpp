#include "models/modules/bundle/picture_mapper.h"

PictureEntity PictureMapper::mapApiToEntity(const PictureApiDto& dto) {
    PictureEntity picture;
    picture.imageUrl = dto.imageUrl;
    picture.name = dto.name.value_or(QString());
    picture.type = dto.type;
    picture.username = dto.username;
    picture.isSolved = dto.isSolved;
    picture.broke = dto.broke;
    picture.createdAt = dto.createdAt;
    picture.isTrashed = dto.isTrashed;
    return picture;
}
