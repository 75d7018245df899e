#include "core/controller_registry.h"
#include "core/memory_settings_store.h"
#include "core/service_registry.h"
#include "data/constants/api_constants.h"
#include "di/init_di.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/utils/network_information_connectivity.h"
#include "support/fake_connectivity_source.h"

#include <QLabel>
#include <QStandardPaths>
#include <QTest>

using namespace std::chrono_literals;
using State = ConnectivityState;

Q_DECLARE_METATYPE(TextPiece)

namespace {
QList<TextPiece> pieces(std::initializer_list<std::pair<const char*, bool>> list) {
    QList<TextPiece> result;
    for (const auto& [text, bold] : list)
        result.append({QString::fromUtf8(text), bold});
    return result;
}
} // namespace

class TestAppController : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<FakeConnectivitySource> connectivity;
    AppController* app = nullptr;
    std::unique_ptr<QWidget> window;

    // Bars shown in the window now, not counting those sliding out.
    QList<OfflineBarWidget*> bars() const {
        QList<OfflineBarWidget*> shown;
        for (OfflineBarWidget* bar : window->findChildren<OfflineBarWidget*>())
            if (!bar->isClosing())
                shown.append(bar);
        return shown;
    }
    void reportAll(const QList<State>& states) {
        for (State state : states)
            connectivity->report(state);
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("ZELMO_LOCAL_SERVER", "http://10.1.2.3:7799");
        ApiConstants::reset();
        auto settings = std::make_shared<MemorySettingsStore>();
        Localization::instance().init(settings.get());
        Localization::instance().setLanguage(QStringLiteral("en"));
        ServiceRegistry::instance().reset();
        ServiceRegistry::instance().registerInstance<SettingsStore>(settings);
        initDi([]() -> QCoro::Task<bool> { co_return false; }, ServiceRegistry::instance());
    }
    void cleanupTestCase() {
        qunsetenv("ZELMO_LOCAL_SERVER");
        ApiConstants::reset();
    }
    void init() {
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("ZelmoApp"));
        window->resize(1000, 700);
        window->show();
        AppDialogs::setHost(window.get());
        connectivity = std::make_shared<FakeConnectivitySource>();
        app = ControllerRegistry::instance().put(
            std::make_unique<AppController>(ServiceRegistry::instance(), connectivity));
        app->setFirstReportDelay(50ms);
    }
    void cleanup() {
        ControllerRegistry::instance().clear();
        AppDialogs::setHost(nullptr);
        window.reset();
    }

    void matchedCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("isSearching");
        QTest::addColumn<QList<TextPiece>>("expected");
        QTest::newRow("not searching") << "Abcab"
                                       << "ab" << false << pieces({{"Abcab", false}});
        QTest::newRow("matches keep their case")
            << "Abcab"
            << "ab" << true << pieces({{"", false}, {"Ab", true}, {"c", false}, {"ab", true}});
        QTest::newRow("upper-case search")
            << "Abcab"
            << "AB" << true << pieces({{"", false}, {"Ab", true}, {"c", false}, {"ab", true}});
        QTest::newRow("no match") << "Bundle"
                                  << "xy" << true << pieces({{"Bundle", false}});
        QTest::newRow("rest after the last match")
            << "Report 7 of 9"
            << "of" << true << pieces({{"Report 7 ", false}, {"of", true}, {" 9", false}});
        QTest::newRow("whole text") << "abc"
                                    << "ABC" << true << pieces({{"", false}, {"abc", true}});
        QTest::newRow("no overlapping matches")
            << "aaa"
            << "aa" << true << pieces({{"", false}, {"aa", true}, {"a", false}});
        QTest::newRow("empty search is no search") << "Abc"
                                                   << "" << true << pieces({{"Abc", false}});
        QTest::newRow("letters beyond ASCII")
            << "ŠKODA škoda"
            << "škoda" << true << pieces({{"", false}, {"ŠKODA", true}, {" ", false}, {"škoda", true}});
        QTest::newRow("empty text") << ""
                                    << "a" << true << QList<TextPiece>();
    }
    void matchedCharacters() {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(bool, isSearching);
        QFETCH(QList<TextPiece>, expected);
        QList<TextPiece> spans{{QStringLiteral("kept"), true}};
        AppController::showMatchedCharacters(text, spans, search, isSearching);
        const QList<TextPiece> kept{TextPiece{QStringLiteral("kept"), true}};
        QCOMPARE(spans, kept + expected);
    }

    void watchStartsAfterTheFirstFrame() {
        QCOMPARE(connectivity->subscriptions(), 0);
        app->firstFrameDrawn();
        app->firstFrameDrawn();
        QCOMPARE(connectivity->subscriptions(), 1);
    }

    // The first report is acted on only after the wait, and only if "none" still stands then.
    void firstReport_data() {
        QTest::addColumn<QList<State>>("reports");
        QTest::addColumn<bool>("barShown");
        QTest::newRow("starting offline") << QList<State>{State::none} << true;
        QTest::newRow("starting online") << QList<State>{State::wifi} << false;
        QTest::newRow("offline corrected within the wait")
            << QList<State>{State::none, State::ethernet} << false;
        QTest::newRow("online, then offline within the wait")
            << QList<State>{State::wifi, State::none} << true;
    }
    void firstReport() {
        QFETCH(QList<State>, reports);
        QFETCH(bool, barShown);
        app->setFirstReportDelay(300ms);
        app->firstFrameDrawn();
        reportAll(reports);
        QVERIFY(!app->isFirstConnectivityEvent());
        if (reports.size() == 1) // the single first report waits, whatever it says
            QVERIFY(bars().isEmpty());
        QVERIFY(app->isAwaitingFirstReport());
        QTRY_VERIFY_WITH_TIMEOUT(!app->isAwaitingFirstReport(), 3000);
        QCOMPARE(bool(app->snackBar.get()), barShown);
        QCOMPARE(bars().size(), barShown ? 1 : 0);
        // Never one bar sliding out for another.
        QCOMPARE(window->findChildren<OfflineBarWidget*>().size(), bars().size());
    }

    void laterChangesCloseAndShowTheBar() {
        app->firstFrameDrawn();
        connectivity->report(State::wifi);
        QTRY_VERIFY_WITH_TIMEOUT(!app->isAwaitingFirstReport(), 2000);

        connectivity->report(State::none);
        QPointer<OfflineBarWidget> bar = app->snackBar.get();
        QVERIFY(bar);
        connectivity->report(State::none); // repeated: ignored
        QCOMPARE(app->snackBar.get(), bar);
        QCOMPARE(bars().size(), 1);

        connectivity->report(State::ethernet);
        QVERIFY(!app->snackBar.get());
        QVERIFY(bar->isClosing());
        QTRY_VERIFY_WITH_TIMEOUT(!bar, 5000); // slid out and gone

        // Between two online states nothing is shown or closed.
        connectivity->report(State::wifi);
        QVERIFY(!app->snackBar.get());
        QVERIFY(bars().isEmpty());
    }

    void barLiesAcrossTheBottomInRed() {
        app->firstFrameDrawn();
        connectivity->report(State::wifi);
        QTRY_VERIFY_WITH_TIMEOUT(!app->isAwaitingFirstReport(), 2000);
        connectivity->report(State::none);
        QPointer<OfflineBarWidget> bar = app->snackBar.get();
        QVERIFY(bar);
        QCOMPARE(bar->parentWidget(), window.get());
        QCOMPARE(bar->messageLabel()->text(), translate("please_connect"));
        QCOMPARE(bar->palette().color(QPalette::Window), QColor::fromRgba(0xFFFF0000));
        QTRY_COMPARE_WITH_TIMEOUT(bar->shownFraction(), 1.0, 5000);
        QCOMPARE(bar->geometry().bottom(), window->height() - 1);
        QCOMPARE(bar->width(), window->width());
        QCOMPARE(bar->x(), 0);
        // Above the page: a page added later does not cover it.
        auto* page = new QWidget(window.get());
        page->show();
        QCOMPARE(window->childAt(bar->geometry().center()) == page, false);
    }

    void hostnameGoesThroughTheUseCases() {
        QCOMPARE(app->getHostname(), QStringLiteral("http://10.1.2.3:7799/v1"));
        app->setHostname(QStringLiteral("http://example.test:1"));
        QCOMPARE(apiConstants().customHostname(), QStringLiteral("http://example.test:1"));
        // The built-in servers stay in use.
        QCOMPARE(app->getHostname(), QStringLiteral("http://10.1.2.3:7799/v1"));
    }

    void platformStatesMapToConnectivity_data() {
        using R = QNetworkInformation::Reachability;
        using M = QNetworkInformation::TransportMedium;
        QTest::addColumn<R>("reachability");
        QTest::addColumn<M>("medium");
        QTest::addColumn<State>("expected");
        QTest::newRow("disconnected") << R::Disconnected << M::Unknown << State::none;
        QTest::newRow("disconnected wins over a medium") << R::Disconnected << M::WiFi << State::none;
        QTest::newRow("online over wifi") << R::Online << M::WiFi << State::wifi;
        QTest::newRow("local network over ethernet") << R::Local << M::Ethernet << State::ethernet;
        QTest::newRow("cellular") << R::Site << M::Cellular << State::mobile;
        QTest::newRow("unknown is not offline") << R::Unknown << M::Unknown << State::other;
    }
    void platformStatesMapToConnectivity() {
        QFETCH(QNetworkInformation::Reachability, reachability);
        QFETCH(QNetworkInformation::TransportMedium, medium);
        QFETCH(State, expected);
        QCOMPARE(NetworkInformationConnectivity::stateOf(reachability, medium), expected);
    }
};

QTEST_MAIN(TestAppController)
#include "tst_app_controller.moc"
