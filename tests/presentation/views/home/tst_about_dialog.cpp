// The About dialog of the profile menu: who the program is, the server it really talks to (also
// after the fallback to the public server while the dialog is open), where its log is, and the
// licence and notices this build compiled in; from the keyboard and in every language.
#include "core/app_identity.h"
#include "core/log_sink.h"
#include "data/core/network/api_service_names.h"
#include "presentation/common_widgets/drop_down_menu_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/views/home/about_dialog.h"
#include "presentation/views/home/home_page.h"
#include "presentation/views/home/my_profile_widget.h"
#include "support/accessibility_check.h"
#include "support/app_test_world.h"
#include "support/await_task.h"
#include "support/retranslation_check.h"
#include "support/signed_in_user.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using app_test::World;

Q_DECLARE_METATYPE(AppIdentity::Channel)

class TestAboutDialog : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<World> env;
    HomePage* home = nullptr;

    void openHome() {
        env->network().addReply("GET", "/v1/user", CannedReply::json(200, {{"data", Json::array()}}));
        env->network().addReply("GET", "/v1/bundle", CannedReply::json(200, {{"data", Json::array()}}));
        env->bed->sessions().setToken(app_test::token);
        env->auth->currentUser.set(test_support::signedInUser(UserRole::ADMIN));
        home = new HomePage(env->window.get());
        home->setGeometry(env->window->rect());
        home->show();
        env->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(env->window.get(), 5000));
    }
    // Opened the way the profile menu opens it.
    AboutDialog* openAbout() {
        home->openAbout();
        const auto dialogs = AppDialogs::openDialogs();
        return dialogs.isEmpty() ? nullptr : qobject_cast<AboutDialog*>(dialogs.last()->content());
    }

    // The caption a screen reader reads for a value: its label relation.
    static QString labelOf(QWidget* value) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(value);
        if (!face)
            return {};
        const auto labels = face->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    }

private Q_SLOTS:
    void init() {
        env = std::make_unique<World>();
        HomePage::updateCheckDelay = 1h;
    }
    void cleanup() {
        delete home;
        home = nullptr;
        // While the world's settings, which the language is written to, are still there.
        Localization::instance().setLanguage(QStringLiteral("en"));
        env.reset();
        HomePage::updateCheckDelay = 2000ms;
        AppIdentity::reset();
        LogSink::uninstall();
        AboutDialog::noticesFile = QStringLiteral(":/notices/NOTICES.txt");
    }

    // A third entry between changing the language and signing out, which stays last.
    void theProfileMenuOpensItFromTheKeyboard() {
        openHome();
        const auto entries = home->profile()->menu()->elements();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0].title, translate("change_language"));
        QCOMPARE(entries[1].title, translate("about"));
        QCOMPARE(entries[2].title, translate("logout"));
        entries[1].action();
        const auto dialogs = AppDialogs::openDialogs();
        QCOMPARE(dialogs.size(), 1);
        auto* about = qobject_cast<AboutDialog*>(dialogs.last()->content());
        QVERIFY(about);
        QVERIFY(env->window->rect().contains(about->geometry()));
        ZELMO_VERIFY_ACCESSIBLE(about);
        QCOMPARE(about->notices()->accessibleName(), translate("about_notices"));

        // The notices have the keyboard: the page keys scroll them.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(about->notices()), 2000);
        QScrollBar* bar = about->notices()->verticalScrollBar();
        QVERIFY2(bar->maximum() > 0, "the test needs notices longer than the dialog");
        QTest::keyClick(about->notices(), Qt::Key_PageDown);
        QVERIFY(bar->value() > 0);
        // Ctrl+End brings the end, the program's own licence, into view.
        QTest::keyClick(about->notices(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(about->notices()->textCursor().atEnd());
        QVERIFY(about->notices()->viewport()->rect().contains(about->notices()->cursorRect()));
        // Tab leaves the notices for the button, which closes the dialog.
        QTest::keyClick(about->notices(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(about->okButton()));
        QTest::keyClick(about->okButton(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(AppDialogs::openDialogs().isEmpty(), 2000);

        // Escape closes it from the notices.
        about = openAbout();
        QVERIFY(about);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(about->notices()), 2000);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(AppDialogs::openDialogs().isEmpty(), 2000);
    }

    void showsTheVersionAndTheChannelOfTheProgram_data() {
        QTest::addColumn<AppIdentity::Channel>("channel");
        QTest::addColumn<QString>("channelKey");
        QTest::newRow("test") << AppIdentity::Channel::test << QStringLiteral("about_channel_test");
        QTest::newRow("release") << AppIdentity::Channel::release << QStringLiteral("about_channel_release");
    }
    void showsTheVersionAndTheChannelOfTheProgram() {
        QFETCH(AppIdentity::Channel, channel);
        QFETCH(QString, channelKey);
        AppIdentity::setCurrent(AppIdentity(QStringLiteral("9.8.7"), channel));
        openHome();
        AboutDialog* about = openAbout();
        QVERIFY(about);
        QCOMPARE(about->versionValue()->text(), QStringLiteral("9.8.7"));
        QCOMPARE(about->channelValue()->text(), translate(channelKey));
        QCOMPARE(about->licenceValue()->text(), translate("about_licence_value"));
        QCOMPARE(labelOf(about->versionValue()), translate("about_version"));
        ZELMO_VERIFY_RETRANSLATED(about, QStringLiteral("hr"));
        QCOMPARE(about->channelValue()->text(), translate(channelKey));
        QCOMPARE(about->notices()->accessibleName(), translate("about_notices"));
        QCOMPARE(labelOf(about->channelValue()), translate("about_channel"));
        QCOMPARE(labelOf(about->serverValue()), translate("about_server"));
        QCOMPARE(labelOf(about->logFileValue()), translate("about_log_file"));
    }

    // The address requests go to, followed when a request without a reply moves the run to the
    // public server while the dialog is open.
    void theServerIsTheOneInUseAndFollowsTheFallback() {
        openHome();
        AboutDialog* about = openAbout();
        QVERIFY(about);
        const QString local = NetworkTestbed::localServer + QStringLiteral("/v1");
        const QString publicBase = NetworkTestbed::publicServer + QStringLiteral("/v1");
        QCOMPARE(about->serverValue()->text(), local);

        env->network().addReply("GET", local + "/user/me", CannedReply::unreachable());
        env->network().addReply("GET", publicBase + "/user/me",
                                CannedReply::json(200, {{"data", Json::object()}}));
        ApiService& main = env->bed->service(ApiServiceNames::main);
        const JsonResponse response =
            test_support::awaitTask(main.getApiResponse(ApiMethods::GET, "/user/me"));
        QCOMPARE(response.code(), std::optional(200));
        QCOMPARE(about->serverValue()->text(), publicBase);
        // A dialog opened afterwards reads the same.
        AppDialogs::close(about);
        QTRY_VERIFY_WITH_TIMEOUT(AppDialogs::openDialogs().isEmpty(), 2000);
        about = openAbout();
        QVERIFY(about);
        QCOMPARE(about->serverValue()->text(), publicBase);
    }

    // The path the F1 sheet names, or a plain "none" when the run writes no log.
    void namesTheLogFile() {
        openHome();
        AboutDialog* about = openAbout();
        QVERIFY(about);
        QCOMPARE(about->logFileValue()->text(), translate("about_no_log_file"));
        AppDialogs::close(about);

        QTemporaryDir logs;
        QVERIFY(logs.isValid());
        const QString logFile = logs.filePath(QStringLiteral("zelmo.log"));
        LogSink::install({.filePath = logFile});
        QTRY_VERIFY_WITH_TIMEOUT(AppDialogs::openDialogs().isEmpty(), 2000);
        about = openAbout();
        QVERIFY(about);
        QCOMPARE(about->logFileValue()->text(), QDir::toNativeSeparators(logFile));
        QVERIFY(about->logFileValue()->textInteractionFlags() & Qt::TextSelectableByMouse);
    }

    // Exactly the notices the build made, compiled in (they end with the program's own licence).
    void showsTheNoticesThisBuildMade() {
        QFile made(QStringLiteral(ZELMO_NOTICES_FILE));
        QVERIFY2(made.open(QIODevice::ReadOnly), ZELMO_NOTICES_FILE);
        const QString text = QString::fromUtf8(made.readAll());
        QVERIFY(text.contains(QStringLiteral("Apache License")));
        openHome();
        AboutDialog* about = openAbout();
        QVERIFY(about);
        QCOMPARE(about->notices()->toPlainText(), text);
        QVERIFY(about->notices()->isReadOnly());
    }

    // A build without notices says so, in the language in use.
    void aBuildWithoutNoticesSaysSo() {
        AboutDialog::noticesFile = QStringLiteral(":/notices/none.txt");
        openHome();
        AboutDialog* about = openAbout();
        QVERIFY(about);
        QCOMPARE(about->notices()->toPlainText(), translate("about_notices_missing"));
        Localization::instance().setLanguage(QStringLiteral("de"));
        QCOMPARE(about->notices()->toPlainText(), translate("about_notices_missing"));
    }
};

QTEST_MAIN(TestAboutDialog)
#include "tst_about_dialog.moc"
