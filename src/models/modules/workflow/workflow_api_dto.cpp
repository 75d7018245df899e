#include "models/modules/workflow/workflow_api_dto.h"

#include "core/iso_date_time.h"
#include "core/json_reader.h"
#include "models/modules/bundle/record_text.h"

namespace {
QList<QString> imageAddresses(const JsonReader& read) {
    const Json* images = read.find("images");
    if (!images || !images->is_array())
        throw DecodeError("workflow needs the list \"images\"");
    QList<QString> addresses;
    addresses.reserve(qsizetype(images->size()));
    for (const Json& address : *images) {
        if (!address.is_string())
            throw DecodeError("workflow has a non-text image address");
        addresses << fromStd(address.get<std::string>());
    }
    return addresses;
}
} // namespace

WorkflowApiDto WorkflowApiDto::fromJson(const Json& json) {
    const JsonReader read(json, "workflow");
    WorkflowApiDto workflow;
    workflow.id = read.requiredString("id");
    workflow.name = read.requiredString("name");
    workflow.type = read.requiredString("type");
    workflow.createdAt = IsoDateTime::parse(read.requiredString("created_at"));
    workflow.updatedAt = IsoDateTime::parse(read.requiredString("updated_at"));
    workflow.images = imageAddresses(read);
    return workflow;
}

Json WorkflowApiDto::toJson() const {
    Json json = Json::object();
    json["id"] = toStd(id);
    json["name"] = toStd(name);
    json["type"] = toStd(type);
    json["created_at"] = toStd(createdAt.toString(Qt::ISODateWithMs));
    json["updated_at"] = toStd(updatedAt.toString(Qt::ISODateWithMs));
    Json addresses = Json::array();
    for (const QString& address : images)
        addresses.push_back(toStd(address));
    json["images"] = std::move(addresses);
    return json;
}

QString WorkflowApiDto::toString() const {
    using namespace RecordText;
    return QStringLiteral("WorkflowApiDto(id: %1, name: %2, type: %3, createdAt: %4, updatedAt: %5, images: %6)")
        .arg(id, name, type, of(createdAt), of(updatedAt), ofList(images));
}

size_t qHash(const WorkflowApiDto& w, size_t seed) {
    return RecordText::hashFields(seed, QStringLiteral("WorkflowApiDto"), w.id, w.name, w.type, w.createdAt,
                                  w.updatedAt, w.images);
}
