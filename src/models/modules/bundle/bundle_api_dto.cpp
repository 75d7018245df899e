#include "models/modules/bundle/bundle_api_dto.h"

#include "core/iso_date_time.h"
#include "core/json_reader.h"
#include "models/modules/bundle/record_text.h"

namespace {
Json optionalNumber(const std::optional<qint64>& number) { return number ? Json(*number) : Json(); }

QList<QString> imageAddresses(const JsonReader& read) {
    const Json* images = read.find("images");
    if (!images || !images->is_array())
        throw DecodeError("bundle needs the list \"images\"");
    QList<QString> addresses;
    addresses.reserve(qsizetype(images->size()));
    for (const Json& address : *images) {
        if (!address.is_string())
            throw DecodeError("bundle has a non-text image address");
        addresses << fromStd(address.get<std::string>());
    }
    return addresses;
}
} // namespace

BundleApiDto BundleApiDto::fromJson(const Json& json) {
    const JsonReader read(json, "bundle");
    BundleApiDto bundle;
    bundle.id = read.requiredString("id");
    bundle.name = read.requiredString("name");
    bundle.count = read.requiredInt("count");
    bundle.hasBroken = read.optionalInt("hasBroken");
    bundle.isTrashedImages = read.optionalInt("is_trashed_images");
    bundle.updatedAt = IsoDateTime::parse(read.requiredString("updated_at"));
    bundle.isSolved = read.optionalInt("is_solved");
    bundle.images = imageAddresses(read);
    return bundle;
}

Json BundleApiDto::toJson() const {
    Json json = Json::object();
    json["id"] = toStd(id);
    json["name"] = toStd(name);
    json["count"] = count;
    json["hasBroken"] = optionalNumber(hasBroken);
    json["is_trashed_images"] = optionalNumber(isTrashedImages);
    json["updated_at"] = toStd(updatedAt.toString(Qt::ISODateWithMs));
    json["is_solved"] = optionalNumber(isSolved);
    Json addresses = Json::array();
    for (const QString& address : images)
        addresses.push_back(toStd(address));
    json["images"] = std::move(addresses);
    return json;
}

QString BundleApiDto::toString() const {
    using namespace RecordText;
    return QStringLiteral("BundleApiDto(id: %1, name: %2, count: %3, hasBroken: %4, isTrashedImages: %5, "
                          "updatedAt: %6, isSolved: %7, images: %8)")
        .arg(id, name, of(count), of(hasBroken), of(isTrashedImages), of(updatedAt), of(isSolved),
             ofList(images));
}

size_t qHash(const BundleApiDto& b, size_t seed) {
    return RecordText::hashFields(seed, QStringLiteral("BundleApiDto"), b.id, b.name, b.count, b.hasBroken,
                                  b.isTrashedImages, b.updatedAt, b.isSolved, b.images);
}
