#include "data/constants/api_constants.h"

#include <QtGlobal>
#include <memory>

namespace {
QString serverAddress(const char* variable, const char* builtIn) {
    QString address = qEnvironmentVariable(variable).trimmed();
    if (address.isEmpty())
        address = QString::fromUtf8(builtIn);
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

std::unique_ptr<ApiConstants>& current() {
    static std::unique_ptr<ApiConstants> constants;
    return constants;
}
} // namespace

ApiConstants::ApiConstants()
    : m_localServer(serverAddress("ZELMO_LOCAL_SERVER", ZELMO_LOCAL_SERVER_DEFAULT)),
      m_publicServer(serverAddress("ZELMO_PUBLIC_SERVER", ZELMO_PUBLIC_SERVER_DEFAULT)),
      m_customHostname(m_publicServer), bundle([this] { return versionedBase(); }),
      checklist([this] { return versionedBase(); }) {}

template <typename Edit>
void ApiConstants::changeAddress(Edit edit) {
    const QString before = hostname();
    edit();
    if (hostname() != before)
        Q_EMIT m_hostnameChanges.changed();
}

void ApiConstants::setLocalServer(bool isLocal) {
    changeAddress([&] { m_isLocalServer = isLocal; });
}

void ApiConstants::setCustomHostname(const QString& hostname) {
    changeAddress([&] { m_customHostname = hostname; });
}

QString ApiConstants::hostname() const {
    if (!useBuiltInServers())
        return m_customHostname;
    return m_isLocalServer ? m_localServer : m_publicServer;
}

QString ApiConstants::versionedBase() const {
    return hostname() + QLatin1Char('/') + QLatin1String(apiVersion);
}

void ApiConstants::reset() {
    current().reset();
}

ApiConstants& apiConstants() {
    auto& constants = current();
    if (!constants)
        constants = std::make_unique<ApiConstants>();
    return *constants;
}
