#include "models/modules/update/version_info.h"

#include "core/json_reader.h"
#include "models/modules/bundle/record_text.h"

namespace {
std::optional<BuildInfo> channel(const JsonReader& read, const char* key) {
    const Json* entry = read.find(key);
    if (!entry || entry->is_null())
        return std::nullopt;
    return BuildInfo::fromJson(*entry);
}

QString textOf(const std::optional<BuildInfo>& build) {
    return build ? build->toString() : QStringLiteral("null");
}
} // namespace

VersionInfo VersionInfo::fromJson(const Json& json) {
    const JsonReader read(json, "version document");
    return VersionInfo{.test = channel(read, "test"), .release = channel(read, "release")};
}

Json VersionInfo::toJson() const {
    Json json = Json::object();
    if (test)
        json["test"] = test->toJson();
    if (release)
        json["release"] = release->toJson();
    return json;
}

QString VersionInfo::toString() const {
    return QStringLiteral("VersionInfo(test: %1, release: %2)").arg(textOf(test), textOf(release));
}

size_t qHash(const VersionInfo& info, size_t seed) {
    return RecordText::hashFields(seed, QStringLiteral("VersionInfo"), info.test, info.release);
}
