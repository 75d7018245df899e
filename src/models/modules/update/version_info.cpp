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

std::optional<QString> VersionInfo::nextVersion(AppIdentity::Channel channel) const {
    const std::optional<BuildInfo>& entry = channel == AppIdentity::Channel::release ? release : test;
    return entry ? std::optional<QString>(entry->lastVersion) : std::nullopt;
}

std::optional<VersionNumber> VersionInfo::publishedVersion(AppIdentity::Channel channel) const {
    const std::optional<QString> next = nextVersion(channel);
    return next ? VersionNumber::parse(*next) : std::nullopt;
}

std::optional<bool> VersionInfo::needUpdate(const QString& running, AppIdentity::Channel channel) const {
    const std::optional<VersionNumber> published = publishedVersion(channel);
    const std::optional<VersionNumber> current = VersionNumber::parse(running);
    if (!published || !current)
        return std::nullopt;
    return *published > *current;
}

QString VersionInfo::installerName(const VersionNumber& version, AppIdentity::Channel channel) {
    const QString suffix = channel == AppIdentity::Channel::release ? QString() : QStringLiteral("_dev");
    return version.text() + suffix + QStringLiteral(".exe");
}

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
