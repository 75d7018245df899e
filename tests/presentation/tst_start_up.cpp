#include "core/app_identity.h"
#include "presentation/localization/lang_utils.h"
#include "support/isolated_program.h"
#include "support/signed_in_user.h"
#include "support/accessibility_check.h"
#include "support/await_task.h"
#include "support/retranslation_check.h"
#include "support/jwt_token.h"
#include "core/network_timeouts.h"
#include "data/constants/api_constants.h"
#include "data/modules/auth/local/auth_local_data_source.h"
#include "presentation/views/start_up/start_up_view.h"
#include "core/controller_registry.h"
#include "core/memory_settings_store.h"
#include "core/service_registry.h"
#include "di/init_di.h"
#include "presentation/app_binding.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/permanent_controllers/language_controller.h"
#include "presentation/views/auth/auth_page.h"
#include "presentation/views/home/home_page.h"
#include "presentation/zelmo_app.h"

#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

class TestStartUp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        ServiceRegistry::instance().reset();
        ControllerRegistry::instance().clear();
        m_settings = std::make_shared<MemorySettingsStore>();
        ServiceRegistry::instance().registerInstance<SettingsStore>(m_settings);
        initDi([]() -> QCoro::Task<bool> { co_return false; }, ServiceRegistry::instance());
        Localization::instance().init(m_settings.get());
        AppBinding::dependencies();
    }
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { ControllerRegistry::instance().clear(); }

    void rootShowsHomeExactlyForAdministrators() {
        ZelmoApp app;
        auto& auth = ControllerRegistry::instance().get<AuthController>();
        QVERIFY(qobject_cast<AuthPage*>(app.currentPage()));

        auth.currentUser.set(test_support::signedInUser(UserRole::USER));
        QVERIFY(qobject_cast<AuthPage*>(app.currentPage()));
        auth.currentUser.set(test_support::signedInUser(UserRole::ADMIN));
        QVERIFY(qobject_cast<HomePage*>(app.currentPage()));
        auth.currentUser.set(test_support::signedInUser(UserRole::SUPER_ADMIN));
        QVERIFY(qobject_cast<HomePage*>(app.currentPage()));
        auth.currentUser.set(std::nullopt);
        QVERIFY(qobject_cast<AuthPage*>(app.currentPage()));
    }

    void versionTextAppearsAfterTheFirstFrame() {
        AppIdentity::setCurrent(AppIdentity(QStringLiteral("9.8.7"), AppIdentity::Channel::test));
        ZelmoApp app;
        auto* page = qobject_cast<BasePage*>(app.currentPage());
        QVERIFY(page);
        QCOMPARE(page->versionText(), QString());
        app.resize(ZelmoApp::signInSize);
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        QTRY_COMPARE_WITH_TIMEOUT(page->versionText(), QStringLiteral("9.8.7"), 5000);
        const auto* label = page->findChild<QWidget*>(QStringLiteral("versionText"));
        QCOMPARE(label->x(), 8);
        QCOMPARE(label->geometry().bottom() + 1, page->height() - 8);
    }

    // A stored session and servers that accept the connection and never answer: the window is
    // there within a second, showing the start-up view in the chosen language, and the first
    // screen follows once the profile request has given up -- the sign-in page, as before.
    void theWindowAppearsAtOnceWhileTheServerIsSilent_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("en") << "en" << QStringLiteral("Connecting to the server…");
        QTest::newRow("de") << "de" << QStringLiteral("Verbindung zum Server wird hergestellt…");
        QTest::newRow("hr") << "hr" << QStringLiteral("Povezivanje s poslužiteljem…");
    }
    void theWindowAppearsAtOnceWhileTheServerIsSilent() {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QList<QTcpSocket*> held;
        connect(&silent, &QTcpServer::newConnection, &silent, [&silent, &held] {
            while (QTcpSocket* socket = silent.nextPendingConnection())
                held << socket; // read nothing, answer nothing
        });
        const QString address = QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort());
        qputenv("ZELMO_LOCAL_SERVER", address.toUtf8());
        qputenv("ZELMO_PUBLIC_SERVER", address.toUtf8());
        ApiConstants::reset();
        const auto restore = qScopeGuard([] {
            qunsetenv("ZELMO_LOCAL_SERVER");
            qunsetenv("ZELMO_PUBLIC_SERVER");
            ApiConstants::reset();
        });

        ServiceRegistry::instance().reset();
        ControllerRegistry::instance().clear();
        auto settings = std::make_shared<MemorySettingsStore>();
        settings->setString("locale", language);
        ServiceRegistry::instance().registerInstance<SettingsStore>(settings);
        NetworkTimeouts limits = NetworkTimeouts::production();
        limits.requests.connect = std::chrono::seconds(1);
        limits.requests.receive = std::chrono::seconds(1);
        limits.requests.total = std::chrono::seconds(2);
        ServiceRegistry::instance().registerInstance(std::make_shared<NetworkTimeouts>(limits));
        initDi([]() -> QCoro::Task<bool> { co_return false; }, ServiceRegistry::instance());
        Localization::instance().init(settings.get());
        QElapsedTimer sinceStart;
        sinceStart.start();
        AppBinding::dependencies();
        // The session a previous run stored (written here, before the window, as it would be).
        auto sessions = ServiceRegistry::instance().get<AuthLocalDataSource>();
        test_support::awaitTask(sessions->saveSession(SessionHiveDto{jwtToken({{"sub", "7"}, {"exp", 4102444800}})}));
        const auto forget = qScopeGuard([sessions] { test_support::awaitTask(sessions->deleteSession()); });
        ZelmoApp app(nullptr, ZelmoApp::Opening::afterStartUp);
        app.startUp();
        const auto shown = [&app] { return app.isVisible() && qobject_cast<StartUpView*>(app.currentPage()); };
        QTRY_VERIFY_WITH_TIMEOUT(shown(), qMax<qint64>(0, 1000 - sinceStart.elapsed()));
        QVERIFY(QTest::qWaitForWindowExposed(&app, int(qMax<qint64>(1, 1000 - sinceStart.elapsed()))));
        QVERIFY(app.isStartingUp());
        QCOMPARE(qobject_cast<StartUpView*>(app.currentPage())->text(), text);
        QTRY_VERIFY_WITH_TIMEOUT(held.size() > 0, 5000);

        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AuthPage*>(app.currentPage()), 20000);
        QVERIFY(!app.isStartingUp());
        QVERIFY(!ControllerRegistry::instance().get<AuthController>().currentUser.get());
    }

    // A language chosen while the start-up view shows reaches it in place.
    void theStartUpViewRetranslatesAndIsNamed() {
        Localization::instance().setLanguage(QStringLiteral("en"));
        ZelmoApp app(nullptr, ZelmoApp::Opening::afterStartUp);
        app.resize(ZelmoApp::signInSize);
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        ZELMO_VERIFY_ACCESSIBLE(&app);
        ZELMO_VERIFY_RETRANSLATED(&app, QStringLiteral("de"));
        ZELMO_VERIFY_RETRANSLATED(&app, QStringLiteral("hr"));
        QCOMPARE(qobject_cast<StartUpView*>(app.currentPage())->text(), QStringLiteral("Povezivanje s poslužiteljem…"));
        QCOMPARE(app.currentPage()->accessibleName(), QStringLiteral("Povezivanje s poslužiteljem…"));
    }

    void clickOnEmptySpaceClearsFocus() {
        BasePage page([](QWidget* parent) {
            auto* field = new QLineEdit(parent);
            field->setObjectName(QStringLiteral("field"));
            return field;
        });
        page.resize(400, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* field = page.findChild<QLineEdit*>(QStringLiteral("field"));
        field->setFixedHeight(30);
        field->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), 2000);
        QTest::mouseClick(&page, Qt::LeftButton, {}, QPoint(200, 250));
        QVERIFY(!field->hasFocus());
    }

    void languageControllerRestoresTheSavedLanguage_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing stored") << QString() << "en";
        QTest::newRow("hr") << "hr" << "hr";
        QTest::newRow("unknown code") << "fr" << "en";
    }
    void languageControllerRestoresTheSavedLanguage() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        MemorySettingsStore settings;
        if (!stored.isEmpty())
            settings.setString(QStringLiteral("locale"), stored);
        LanguageController controller(&settings);
        controller.onInit();
        QCOMPARE(controller.currentLanguage.get().code, expected);
    }

    void theFirstStartChoosesALanguageWithoutStoringIt() {
        MemorySettingsStore fresh;
        Localization::instance().init(&fresh);
        QVERIFY(LangUtils::supportedCodes().contains(Localization::instance().currentCode()));
        // Nothing is sent as "accept_language" until somebody chooses.
        QVERIFY(!fresh.getString(QStringLiteral("locale")));
        Localization::instance().init(m_settings.get());
    }

    void languageChangeRetranslatesAndIsRemembered() {
        ZelmoApp app;
        auto& language = ControllerRegistry::instance().get<LanguageController>();
        QVERIFY(language.onLanguageChange);
        int rebuilt = 0;
        language.rebuildSections = [&] { ++rebuilt; };
        language.onLanguageChange(LanguageModel{QStringLiteral("hr"), QStringLiteral("Croatian")});
        QCOMPARE(language.currentLanguage.get().code, QStringLiteral("hr"));
        QCOMPARE(m_settings->getString(QStringLiteral("locale")), std::optional<QString>(QStringLiteral("hr")));
        QCOMPARE(Localization::instance().currentCode(), QStringLiteral("hr"));
        // Choosing the language already active still runs the whole change.
        language.onLanguageChange(LanguageModel{QStringLiteral("hr"), QStringLiteral("Croatian")});
        QCOMPARE(rebuilt, 2);
    }

    void secondStartHandsOverAndExits() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = isolatedProgramEnvironment(home);
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zelmo.app.info=true"));

        QProcess first;
        first.setProcessEnvironment(env);
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(QStringLiteral(ZELMO_DESKTOP_BINARY), {});
        QVERIFY(first.waitForStarted(10000));
        const QString socket = home.filePath(QStringLiteral("run/zelmo_desktop"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 30000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(ZELMO_DESKTOP_BINARY), {QStringLiteral("--from-second")});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += first.readAll()).contains("brought to the front by a second start"),
                                 10000);
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }

    // A plain start writes nothing to the terminal, only to its owner-only log file;
    // --verbose brings the quiet lines (here: nobody is signed in yet) to the terminal.
    void aPlainStartIsQuietAndVerboseIsNot() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QProcessEnvironment env = isolatedProgramEnvironment(home);
        const QString logFile = home.filePath(QStringLiteral("data/Zelmo/ZelmoDesktop/logs/zelmo.log"));
        const QString socket = home.filePath(QStringLiteral("run/zelmo_desktop"));

        for (const bool verbose : {false, true}) {
            QProcess program;
            program.setProcessEnvironment(env);
            program.setProcessChannelMode(QProcess::MergedChannels);
            program.start(QStringLiteral(ZELMO_DESKTOP_BINARY),
                          verbose ? QStringList{QStringLiteral("--verbose")} : QStringList{});
            QVERIFY(program.waitForStarted(10000));
            // Up and showing the sign-in page once it listens for a second start.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 30000);
            QByteArray output;
            QTest::qWait(1500);
            output += program.readAll();
            program.terminate();
            QVERIFY(program.waitForFinished(10000));
            output += program.readAll();
            if (verbose) {
                QVERIFY2(output.contains("zelmo.failure: Api Failure (expected)"), output.constData());
            } else {
                QVERIFY2(output.isEmpty(), output.constData());
            }
            QVERIFY(QFileInfo::exists(logFile));
            QCOMPARE(QFileInfo(logFile).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                     QFileDevice::Permissions());
        }
        QFile file(logFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count("---- ZelmoDesktop "), 2);
    }

private:
    std::shared_ptr<MemorySettingsStore> m_settings;
};

QTEST_MAIN(TestStartUp)
#include "tst_start_up.moc"
