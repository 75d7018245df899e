#include "core/service_registry.h"
#include "data/core/network/api_service_names.h"
#include "data/core/network/app_info_interceptor.h"
#include "data/core/network/auth_interceptor.h"
#include "data/core/network/diagnostic_log_interceptor.h"
#include "data/core/network/network_interceptor.h"
#include "di/core/api_services_di.h"
#include "support/network_testbed.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {
QStringList kindsOf(const HttpClient::Interceptors& interceptors) {
    QStringList kinds;
    for (const auto& interceptor : interceptors) {
        if (std::dynamic_pointer_cast<AuthInterceptor>(interceptor))
            kinds << "auth";
        else if (std::dynamic_pointer_cast<NetworkInterceptor>(interceptor))
            kinds << "network";
        else if (std::dynamic_pointer_cast<AppInfoInterceptor>(interceptor))
            kinds << "appInfo";
        else if (std::dynamic_pointer_cast<DiagnosticLogInterceptor>(interceptor))
            kinds << "logger";
    }
    return kinds;
}
} // namespace

Q_DECLARE_METATYPE(std::chrono::milliseconds)

class TestApiServicesDi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clientsHaveTheirTimeoutsAndInterceptors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::chrono::milliseconds>("connect");
        QTest::addColumn<std::chrono::milliseconds>("receive");
        QTest::addColumn<std::chrono::milliseconds>("send");
        QTest::addColumn<QStringList>("interceptors");
        QTest::newRow("main") << ApiServiceNames::main << 5000ms << 10000ms << 10000ms
                              << QStringList{"auth", "network", "appInfo", "logger"};
        QTest::newRow("no auth") << ApiServiceNames::noAuth << 5000ms << 10000ms << 10000ms
                                 << QStringList{"appInfo", "network", "logger"};
        QTest::newRow("downloading") << ApiServiceNames::downloading << 60000ms << 60000ms << 60000ms
                                     << QStringList{"auth", "network", "appInfo", "logger"};
    }
    void clientsHaveTheirTimeoutsAndInterceptors() {
        QFETCH(QString, name);
        QFETCH(std::chrono::milliseconds, connect);
        QFETCH(std::chrono::milliseconds, receive);
        QFETCH(std::chrono::milliseconds, send);
        QFETCH(QStringList, interceptors);
        NetworkTestbed bed;
        HttpClient& client = ServiceRegistry::instance().get<ApiService>(name)->client();
        QCOMPARE(client.options().timeouts.connect, connect);
        QCOMPARE(client.options().timeouts.receive, receive);
        QCOMPARE(client.options().timeouts.send, send);
        QCOMPARE(kindsOf(client.interceptors()), interceptors);
        QCOMPARE(client.manager().get(), static_cast<QNetworkAccessManager*>(bed.fake()));
        const auto logger = std::dynamic_pointer_cast<DiagnosticLogInterceptor>(client.interceptors().back());
        const auto& options = logger->options();
        QVERIFY(!options.request && !options.requestHeader && !options.requestBody &&
                !options.responseHeader && !options.responseBody && !options.error);
    }

    void interceptorsAreSharedLoggersAreNot() {
        NetworkTestbed bed;
        auto& registry = ServiceRegistry::instance();
        const auto& main = registry.get<ApiService>(ApiServiceNames::main)->client().interceptors();
        const auto& downloading =
            registry.get<ApiService>(ApiServiceNames::downloading)->client().interceptors();
        const auto& noAuth = registry.get<ApiService>(ApiServiceNames::noAuth)->client().interceptors();
        QCOMPARE(main[0], downloading[0]);
        QCOMPARE(main[1], noAuth[1]);
        QCOMPARE(main[2], noAuth[0]);
        QVERIFY(main[3] != downloading[3]);
        QVERIFY(main[3] != noAuth[2]);
    }

    void realManagerIsRegisteredWhenNoneWasGiven() {
        ServiceRegistry registry;
        apiServicesDi(registry);
        QVERIFY(registry.isRegistered<QNetworkAccessManager>());
        QVERIFY(registry.get<QNetworkAccessManager>());
    }
};

QTEST_GUILESS_MAIN(TestApiServicesDi)
#include "tst_api_services_di.moc"
