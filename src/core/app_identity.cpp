#include "core/app_identity.h"

#include <optional>

// Set for this file alone (src/CMakeLists.txt), so that a new version rebuilds one file.
#ifndef ZELMO_VERSION
#define ZELMO_VERSION ""
#endif

namespace {
std::optional<AppIdentity>& claimed() {
    static std::optional<AppIdentity> identity;
    return identity;
}
} // namespace

QString AppIdentity::channelName() const {
    return isRelease() ? QStringLiteral("release") : QStringLiteral("test");
}

AppIdentity AppIdentity::ofThisBuild() {
#ifdef ZELMO_RELEASE_BUILD
    constexpr Channel channel = Channel::release;
#else
    constexpr Channel channel = Channel::test;
#endif
    return AppIdentity(QStringLiteral(ZELMO_VERSION), channel);
}

AppIdentity AppIdentity::current() {
    static const AppIdentity built = ofThisBuild();
    const std::optional<AppIdentity>& identity = claimed();
    return identity ? *identity : built;
}

void AppIdentity::setCurrent(AppIdentity identity) {
    claimed() = std::move(identity);
}

void AppIdentity::reset() {
    claimed().reset();
}
