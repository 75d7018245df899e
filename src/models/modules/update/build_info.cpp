#include "models/modules/update/build_info.h"

#include "core/json_reader.h"
#include "models/modules/bundle/record_text.h"

BuildInfo BuildInfo::fromJson(const Json& json) {
    const JsonReader read(json, "build");
    BuildInfo build;
    build.lastVersion = read.requiredString("last_version");
    const Json* changes = read.find("changes");
    if (!changes || !changes->is_array())
        throw DecodeError("build needs the list \"changes\"");
    for (const Json& change : *changes) {
        if (!change.is_string())
            throw DecodeError("build has a non-text change");
        build.changes << fromStd(change.get<std::string>());
    }
    return build;
}

Json BuildInfo::toJson() const {
    Json json = Json::object();
    json["last_version"] = toStd(lastVersion);
    Json list = Json::array();
    for (const QString& change : changes)
        list.push_back(toStd(change));
    json["changes"] = std::move(list);
    return json;
}

QString BuildInfo::toString() const {
    return QStringLiteral("BuildInfo(lastVersion: %1, changes: %2)").arg(lastVersion, RecordText::ofList(changes));
}

size_t qHash(const BuildInfo& build, size_t seed) {
    return RecordText::hashFields(seed, QStringLiteral("BuildInfo"), build.lastVersion, build.changes);
}
