#include "support/network_testbed.h"

#include "core/clock.h"
#include "core/downloads_folder.h"
#include "core/service_registry.h"
#include "data/constants/api_constants.h"
#include "di/core/api_services_di.h"
#include "di/core/interceptors_di.h"

NetworkTestbed::NetworkTestbed(QString local, QString publicAddress,
                               std::shared_ptr<QNetworkAccessManager> manager)
    : m_manager(std::move(manager)) {
    if (!m_manager) {
        auto fake = std::make_shared<FakeNetworkAccessManager>();
        m_fake = fake.get();
        m_manager = std::move(fake);
    }
    qputenv("ZELMO_LOCAL_SERVER", local.toUtf8());
    qputenv("ZELMO_PUBLIC_SERVER", publicAddress.toUtf8());
    ApiConstants::reset();

    auto& registry = ServiceRegistry::instance();
    registry.reset();
    registry.registerInstance<QNetworkAccessManager>(m_manager);
    registry.registerInstance<SettingsStore>(m_settings);
    registry.registerInstance<AuthLocalDataSource>(m_sessions);
    registry.registerLazySingleton<DownloadsFolder>(
        [this](ServiceRegistry&) { return std::make_shared<DownloadsFolder>(DownloadsFolder{downloadsFolder()}); });
    registerInterceptors(registry, [this] { return answerRenewal(this); });
    apiServicesDi(registry);
}

NetworkTestbed::~NetworkTestbed() {
    ServiceRegistry::instance().reset();
    qunsetenv("ZELMO_LOCAL_SERVER");
    qunsetenv("ZELMO_PUBLIC_SERVER");
    ApiConstants::reset();
    Clock::reset();
}

QCoro::Task<bool> NetworkTestbed::answerRenewal(NetworkTestbed* bed) {
    ++bed->m_renewalCalls;
    co_await bed->renewalGate.pass();
    co_return bed->m_renewal();
}

QString NetworkTestbed::downloadsFolder() {
    if (!m_downloads)
        m_downloads = std::make_unique<QTemporaryDir>();
    return m_downloads->path();
}

ApiService& NetworkTestbed::service(const QString& name, std::optional<HttpTimeouts> timeouts) {
    auto service = ServiceRegistry::instance().get<ApiService>(name);
    if (timeouts)
        service->client().options().timeouts = *timeouts;
    return *service;
}
