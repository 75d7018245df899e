#include "models/modules/bundle/picture_api_dto.h"

#include "core/iso_date_time.h"
#include "core/json_reader.h"
#include "models/modules/bundle/record_text.h"

namespace {
// Present and not null: it must be a text that parses.
std::optional<QDateTime> optionalTime(const JsonReader& read, const char* key) {
    const std::optional<QString> text = read.optionalString(key);
    return text ? std::optional<QDateTime>(IsoDateTime::parse(*text)) : std::nullopt;
}

Json optionalTimeJson(const std::optional<QDateTime>& time) {
    return time ? Json(toStd(time->toString(Qt::ISODateWithMs))) : Json();
}
} // namespace

PictureApiDto PictureApiDto::fromJson(const Json& json) {
    const JsonReader read(json, "picture");
    PictureApiDto picture;
    picture.imageUrl = read.requiredString("imageUrl");
    picture.name = read.optionalString("name");
    picture.type = read.optionalString("type");
    picture.username = read.optionalString("username");
    picture.broke = read.optionalBool("broke");
    picture.isTrashed = read.optionalBool("is_trashed");
    picture.createdAt = optionalTime(read, "created_at");
    picture.isSolved = read.optionalBool("is_solved");
    return picture;
}

Json PictureApiDto::toJson() const {
    Json json = Json::object();
    json["imageUrl"] = toStd(imageUrl);
    json["name"] = ::toJson(name);
    json["type"] = ::toJson(type);
    json["username"] = ::toJson(username);
    json["broke"] = ::toJson(broke);
    json["is_trashed"] = ::toJson(isTrashed);
    json["created_at"] = optionalTimeJson(createdAt);
    json["is_solved"] = ::toJson(isSolved);
    return json;
}

QString PictureApiDto::toString() const {
    using namespace RecordText;
    return QStringLiteral("PictureApiDto(imageUrl: %1, name: %2, type: %3, username: %4, broke: %5, "
                          "isTrashed: %6, createdAt: %7, isSolved: %8)")
        .arg(imageUrl, of(name), of(type), of(username), of(broke), of(isTrashed), of(createdAt), of(isSolved));
}

size_t qHash(const PictureApiDto& p, size_t seed) {
    return RecordText::hashFields(seed, QStringLiteral("PictureApiDto"), p.imageUrl, p.name, p.type, p.username,
                                  p.broke, p.isTrashed, p.createdAt, p.isSolved);
}
