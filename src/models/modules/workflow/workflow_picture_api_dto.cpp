#include "models/modules/workflow/workflow_picture_api_dto.h"

#include "core/iso_date_time.h"
#include "core/json_reader.h"
#include "models/modules/bundle/record_text.h"

WorkflowPictureApiDto WorkflowPictureApiDto::fromJson(const Json& json) {
    const JsonReader read(json, "workflow picture");
    WorkflowPictureApiDto picture;
    picture.imageUrl = read.requiredString("imageUrl");
    picture.name = read.requiredString("name");
    picture.username = read.requiredString("username");
    picture.description = read.optionalString("description");
    picture.type = read.requiredString("type");
    picture.createdAt = IsoDateTime::parse(read.requiredString("created_at"));
    picture.isTrashed = read.optionalBool("is_trashed");
    picture.title = read.optionalString("title");
    return picture;
}

Json WorkflowPictureApiDto::toJson() const {
    Json json = Json::object();
    json["imageUrl"] = toStd(imageUrl);
    json["name"] = toStd(name);
    json["username"] = toStd(username);
    json["description"] = ::toJson(description);
    json["type"] = toStd(type);
    json["created_at"] = toStd(createdAt.toString(Qt::ISODateWithMs));
    json["is_trashed"] = ::toJson(isTrashed);
    json["title"] = ::toJson(title);
    return json;
}

QString WorkflowPictureApiDto::toString() const {
    using namespace RecordText;
    return QStringLiteral("WorkflowPictureApiDto(imageUrl: %1, name: %2, username: %3, description: %4, "
                          "type: %5, createdAt: %6, isTrashed: %7, title: %8)")
        .arg(imageUrl, name, username, of(description), type, of(createdAt), of(isTrashed), of(title));
}

size_t qHash(const WorkflowPictureApiDto& p, size_t seed) {
    return RecordText::hashFields(seed, QStringLiteral("WorkflowPictureApiDto"), p.imageUrl, p.name, p.username,
                                  p.description, p.type, p.createdAt, p.isTrashed, p.title);
}
