#include "core/memory_settings_store.h"
#include "core/service_registry.h"
#include "core/settings_keys.h"
#include "data/constants/api_constants.h"
#include "data/core/settings/qsettings_store.h"
#include "di/modules/app_settings_injection_container.h"
#include "domain/modules/app_settings/usecases/check_has_selected_language_use_case.h"
#include "domain/modules/app_settings/usecases/get_hostname_use_case.h"
#include "domain/modules/app_settings/usecases/set_has_selected_language_use_case.h"
#include "domain/modules/app_settings/usecases/set_hostname_use_case.h"
#include "support/await_task.h"

#include <QTemporaryDir>
#include <QTest>

using test_support::awaitTask;

class TestAppSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString settingsFile() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

    // The app settings module registered over the given store, as start-up does it.
    static std::unique_ptr<ServiceRegistry> registryWith(std::shared_ptr<SettingsStore> store) {
        auto registry = std::make_unique<ServiceRegistry>();
        registry->registerInstance<SettingsStore>(std::move(store));
        appSettingsInjectionContainer(*registry);
        return registry;
    }

private slots:
    void init() {
        QFile::remove(settingsFile());
        ApiConstants::reset();
    }

    // Every key keeps its type across a restart (a new QSettings on the same file).
    void keysSurviveARestart_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("hostname") << SettingsKeys::hostname
                                  << QVariant(QStringLiteral("http://10.0.0.5:7799"));
        QTest::newRow("empty hostname") << SettingsKeys::hostname << QVariant(QString(""));
        QTest::newRow("locale") << SettingsKeys::locale << QVariant(QStringLiteral("hr"));
        QTest::newRow("has_selected_language") << SettingsKeys::hasSelectedLanguage << QVariant(false);
        QTest::newRow("loginCounter") << SettingsKeys::loginCounter << QVariant(3);
        QTest::newRow("dateTime") << SettingsKeys::dateTime
                                  << QVariant(QStringLiteral("2024-03-01T09:15:02.125"));
        QTest::newRow("registerCoolDownValue") << SettingsKeys::registerCoolDownValue << QVariant(true);
        QTest::newRow("registerDateTime")
            << SettingsKeys::registerDateTime << QVariant(QStringLiteral("2024-03-01T09:15:02.125"));
    }
    void keysSurviveARestart() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QSettingsStore store(settingsFile());
        switch (value.typeId()) {
        case QMetaType::Bool:
            store.setBool(key, value.toBool());
            break;
        case QMetaType::Int:
            store.setInt(key, value.toInt());
            break;
        default:
            store.setString(key, value.toString());
        }
        // On disk at once, not when the store goes away: a killed program keeps it too.
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains(key.toUtf8()));

        QSettingsStore reopened(settingsFile());
        switch (value.typeId()) {
        case QMetaType::Bool:
            QCOMPARE(reopened.getBool(key), value.toBool());
            break;
        case QMetaType::Int:
            QCOMPARE(reopened.getInt(key), value.toInt());
            break;
        default:
            QCOMPARE(reopened.getString(key), value.toString());
        }
        reopened.remove(key);
        QCOMPARE(QSettingsStore(settingsFile()).getString(key), std::nullopt);
    }

    void keysAreTheStoredNames() {
        const QStringList keys{
            SettingsKeys::hostname,        SettingsKeys::locale,   SettingsKeys::hasSelectedLanguage,
            SettingsKeys::loginCounter,    SettingsKeys::dateTime, SettingsKeys::registerCoolDownValue,
            SettingsKeys::registerDateTime};
        QCOMPARE(keys, QStringList({"hostname", "locale", "has_selected_language", "loginCounter", "dateTime",
                                    "registerCoolDownValue", "registerDateTime"}));
    }

    void absentAndMistypedValuesReadAsAbsent() {
        QSettingsStore store(settingsFile());
        QCOMPARE(store.getInt(SettingsKeys::loginCounter), std::nullopt);
        QCOMPARE(store.getBool(SettingsKeys::registerCoolDownValue), std::nullopt);
        store.setString(SettingsKeys::loginCounter, QStringLiteral("three"));
        QCOMPARE(store.getInt(SettingsKeys::loginCounter), std::nullopt);
    }

    // The marker goes through data source and repository: absent until written, then false.
    void languageMarker() {
        auto store = std::make_shared<QSettingsStore>(settingsFile());
        auto registry = registryWith(store);
        auto check = registry->get<CheckHasSelectedLanguageUseCase>();
        QCOMPARE(awaitTask(check->call()), std::nullopt);
        awaitTask(registry->get<SetHasSelectedLanguageUseCase>()->call());
        QCOMPARE(awaitTask(check->call()), std::optional<bool>(false));
        QCOMPARE(QSettingsStore(settingsFile()).getBool(SettingsKeys::hasSelectedLanguage), false);
    }

    // The host name use cases work on the endpoint catalogue and never touch the store.
    void hostnameUseCases() {
        auto store = std::make_shared<MemorySettingsStore>();
        store->setString(SettingsKeys::hostname, QStringLiteral("http://stored:7799"));
        auto registry = registryWith(store);
        auto getHostname = registry->get<GetHostnameUseCase>();
        const QString before = getHostname->call();
        QCOMPARE(before, apiConstants().versionedBase());
        QVERIFY(before.endsWith(QStringLiteral("/v1")));

        registry->get<SetHostnameUseCase>()->call(QStringLiteral("http://typed:7799"));
        QCOMPARE(apiConstants().customHostname(), QStringLiteral("http://typed:7799"));
        // The built-in servers stay in use, so the address requests go to is unchanged.
        QCOMPARE(getHostname->call(), before);
        QCOMPARE(store->getString(SettingsKeys::hostname), QStringLiteral("http://stored:7799"));

        apiConstants().setLocalServer(false);
        QCOMPARE(getHostname->call(), apiConstants().publicServer() + QStringLiteral("/v1"));
    }
};

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_app_settings.moc"
