#include "models/modules/bundle/picture_entity.h"

#include "core/json_reader.h"
#include "models/modules/bundle/record_text.h"

Json PictureEntity::toJson() const {
    Json json = Json::object();
    json["imageUrl"] = toStd(imageUrl);
    json["name"] = toStd(name);
    json["type"] = ::toJson(type);
    json["username"] = ::toJson(username);
    json["isSolved"] = ::toJson(isSolved);
    json["broke"] = ::toJson(broke);
    json["createdAt"] = createdAt ? Json(toStd(createdAt->toString(Qt::ISODateWithMs))) : Json();
    json["isTrashed"] = ::toJson(isTrashed);
    return json;
}

QString PictureEntity::toString() const {
    using namespace RecordText;
    return QStringLiteral("PictureEntity(imageUrl: %1, name: %2, type: %3, username: %4, isSolved: %5, "
                          "broke: %6, createdAt: %7, isTrashed: %8)")
        .arg(imageUrl, name, of(type), of(username), of(isSolved), of(broke), of(createdAt), of(isTrashed));
}

size_t qHash(const PictureEntity& p, size_t seed) {
    return RecordText::hashFields(seed, QStringLiteral("PictureEntity"), p.imageUrl, p.name, p.type, p.username,
                                  p.isSolved, p.broke, p.createdAt, p.isTrashed);
}
