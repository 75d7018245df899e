#include "core/app_identity.h"
#include "core/controller_registry.h"
#include "core/memory_settings_store.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/progress_spinner_widget.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/views/update/update_widget.h"
#include "presentation/views/update/update_window_opener.h"
#include "support/fake_update_repository.h"
#include "support/recording_starter.h"
#include "support/retranslation_check.h"
#include "support/scripted_verifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {
// A feed that publishes nothing: nobody is signed in.
UpdaterOptions doubles() {
    UpdaterOptions options;
    auto feed = std::make_shared<FakeUpdateRepository>();
    options.getVersionInfo = std::make_shared<GetVersionInfoUseCase>(feed);
    options.downloadInstaller = std::make_shared<DownloadInstallerUseCase>(feed);
    options.verifier = std::make_shared<test_support::ScriptedVerifier>(false);
    options.starter = std::make_shared<test_support::RecordingStarter>();
    options.quit = [](int) { QFAIL("nothing may end the program here"); };
    return options;
}
} // namespace

// The update window: what it shows, that it closes by itself, and that the home screen never
// stacks two of them.
class TestUpdateWidget : public QObject {
    Q_OBJECT
private:
    MemorySettingsStore settings;
    std::unique_ptr<QWidget> host;

    static int openCount() { return int(AppDialogs::openDialogs().size()); }

private Q_SLOTS:
    void initTestCase() {
        Localization::instance().init(&settings);
        ServiceRegistry::instance().reset();
        ControllerRegistry::instance().put(std::make_unique<AppController>());
        AppIdentity::setCurrent(AppIdentity(QStringLiteral("1.4.1"), AppIdentity::Channel::test));
    }
    void init() {
        Localization::instance().setLanguage(QStringLiteral("en"));
        host = std::make_unique<QWidget>();
        host->resize(1000, 700);
        AppDialogs::setHost(host.get());
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }
    void cleanup() {
        for (DialogRoute* route : AppDialogs::openDialogs())
            route->finish();
        QTRY_VERIFY(!UpdateWindowOpener::isOpen());
        AppDialogs::setUpdateWindowFactory({});
        AppDialogs::setHost(nullptr);
        host.reset();
    }

    void showsEachStepInTheCurrentLanguage_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("checking") << "updater_checking_update";
        QTest::newRow("downloaded") << "updater_downloaded";
        QTest::newRow("updating") << "updater_updating";
        QTest::newRow("almost") << "updater_almost";
    }
    void showsEachStepInTheCurrentLanguage() {
        QFETCH(QString, key);
        UpdateWidget widget(doubles(), false);
        widget.updater()->status.set(key);
        widget.show();
        QCOMPARE(widget.size(), UpdateWidget::boxSize);
        QCOMPARE(widget.spinner()->color(), QColor::fromRgba(0xFFF4BB16));
        QVERIFY(widget.spinner()->isVisible());
        QCOMPARE(widget.statusLabel()->text(), translate(key));
        QVERIFY(widget.statusLabel()->text() != key); // a real translation, not the bare key
        ZELMO_VERIFY_RETRANSLATED(&widget, "de");
        ZELMO_VERIFY_RETRANSLATED(&widget, "hr");
        widget.updater()->status.set(std::nullopt);
        QCOMPARE(widget.statusLabel()->text(), QString());
    }

    void closesItselfAtOnceWithoutASession() {
        QPointer<UpdateWidget> window;
        AppDialogs::setUpdateWindowFactory([&window] {
            window = new UpdateWidget(doubles());
            return window.data();
        });
        QElapsedTimer clock;
        clock.start();
        UpdateWindowOpener::openOnce();
        QVERIFY(window); // it was shown
        QTRY_COMPARE_WITH_TIMEOUT(openCount(), 0, 1000);
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(!UpdateWindowOpener::isOpen());
    }

    void neverTwoWindowsAtOnce() {
        int made = 0;
        AppDialogs::setUpdateWindowFactory([&made] {
            ++made;
            return new UpdateWidget(doubles(), false); // stays open until closed here
        });
        UpdateWindowOpener::openOnce();
        UpdateWindowOpener::openOnce(); // a second home screen opening meanwhile
        QCOMPARE(openCount(), 1);
        QCOMPARE(made, 1);
        AppDialogs::openDialogs().last()->finish();
        QTRY_VERIFY(!UpdateWindowOpener::isOpen());
        UpdateWindowOpener::openOnce(); // once it has closed, the next check may open one
        QCOMPARE(openCount(), 1);
        QCOMPARE(made, 2);
    }

    void aProgramWithoutVersionChecksNothing() {
        int made = 0;
        AppDialogs::setUpdateWindowFactory([&made] {
            ++made;
            return new QWidget;
        });
        AppIdentity::setCurrent(AppIdentity(QStringLiteral("dev"), AppIdentity::Channel::test));
        UpdateWindowOpener::openOnce();
        AppIdentity::setCurrent(AppIdentity(QStringLiteral("1.4.1"), AppIdentity::Channel::test));
        QCOMPARE(made, 0);
        QCOMPARE(openCount(), 0);
    }
};

QTEST_MAIN(TestUpdateWidget)
#include "tst_update_widget.moc"
