#include "support/app_test_world.h"
#include "core/log_sink.h"
#include "presentation/common_widgets/drop_down_menu_widget.h"
#include "presentation/common_widgets/language_dialog.h"
#include "presentation/permanent_controllers/language_controller.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundles_page.h"
#include "presentation/views/home/child_expanded_button_widget.h"
#include "presentation/views/home/home_page.h"
#include "presentation/views/home/home_sections.h"
#include "presentation/views/home/main_expanded_button_widget.h"
#include "presentation/views/home/my_profile_widget.h"
#include "presentation/views/checklists/checklist_page.h"
#include "presentation/views/home/shortcut_sheet.h"
#include "presentation/views/users/users_page.h"
#include "presentation/views/workflows/workflow_bundles_page.h"
#include "presentation/zelmo_app.h"
#include "support/signed_in_user.h"
#include "support/retranslation_check.h"

#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QSignalSpy>

using app_test::World;


// The workspace inside a root-sized window, with a signed-in user and no server behind it.
class TestHomePage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<World> env;
    HomePage* home = nullptr;
    int updateChecks = 0;

    void open(UserRole role = UserRole::SUPER_ADMIN) {
        env->network().addReply("GET", "/v1/user", CannedReply::json(200, {{"data", Json::array()}}));
        env->network().addReply("GET", "/v1/bundle", CannedReply::json(200, {{"data", Json::array()}}));
        env->network().addReply("GET", "/v1/workflow", CannedReply::json(200, {{"data", Json::array()}}));
        env->bed->sessions().setToken(app_test::token);
        env->auth->currentUser.set(test_support::signedInUser(role));
        home = new HomePage(env->window.get());
        home->setGeometry(env->window->rect());
        home->show();
        env->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(env->window.get(), 5000));
    }
    // The kind of workflows the section shows, if it shows workflows.
    std::optional<WorkflowType> workflowKind() const {
        auto* page = qobject_cast<WorkflowBundlesPage*>(home->currentPage());
        return page ? std::optional<WorkflowType>(page->workflowType()) : std::nullopt;
    }
    void press(const QKeySequence& keys) {
        QTest::keySequence(env->window.get(), keys);
    }

private Q_SLOTS:
    void init() {
        env = std::make_unique<World>();
        ControllerRegistry::instance().put(std::make_unique<LanguageController>(&env->settings()));
        updateChecks = 0;
        HomePage::updateCheckDelay = std::chrono::milliseconds(50);
        HomePage::setUpdateCheck([this] { ++updateChecks; });
    }
    void cleanup() {
        delete home;
        home = nullptr;
        HomePage::setUpdateCheck({});
        HomePage::updateCheckDelay = std::chrono::milliseconds(2000);
        env.reset();
    }

    void opensOnTheUsersWithPicturesFolded() {
        open();
        QCOMPARE(home->selectedIndex(), int(HomeSections::users));
        QCOMPARE(home->sectionButtons().size(), 3);
        QVERIFY(home->sectionButtons()[0]->isSelected());
        QCOMPARE(home->sectionButtons()[1]->panelHeight(), 0);
        QVERIFY(qobject_cast<UsersPage*>(home->currentPage()));
        // Opening the workspace loads the first page of users.
        QTRY_COMPARE_WITH_TIMEOUT(env->requestsTo("/v1/user"), 1, 5000);
        // ... and of bundles, before the pictures section is ever opened.
        QTRY_COMPARE_WITH_TIMEOUT(env->requestsTo("/v1/bundle"), 1, 5000);
        QVERIFY(ControllerRegistry::instance().find<BundleController>());
        QCOMPARE(home->profile()->nameLabel()->text(), QStringLiteral("ana"));
        // SUPER_ADMIN is shown to the user as supervisor, in capitals.
        QCOMPARE(home->profile()->roleLabel()->text(), translate("supervisor").toUpper());
    }

    void picturesFoldsOutItsTwoSubSectionsAndFoldsAwayAgain() {
        open();
        MainExpandedButtonWidget* pictures = home->sectionButtons()[HomeSections::pictures];
        QTest::mouseClick(pictures, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(home->selectedIndex(), int(HomeSections::pictures));
        QVERIFY(qobject_cast<BundlesPage*>(home->currentPage()));
        QTRY_COMPARE_WITH_TIMEOUT(pictures->panelHeight(), 100, 2000);

        // The second sub-section, then another section: the panel goes.
        QTest::mouseClick(pictures->childButtons()[HomeSections::workflows], Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(pictures->selectedChildIndex(), int(HomeSections::workflows));
        // Choosing a sub-section moves only the child index; the section index stays on pictures.
        QCOMPARE(home->selectedIndex(), int(HomeSections::pictures));
        // open() signs in a SUPER_ADMIN unless told otherwise, hence the uncompleted ones.
        QCOMPARE(workflowKind(), std::optional<WorkflowType>(WorkflowType::uncompleted));
        home->selectSection(HomeSections::checklists);
        QTRY_COMPARE_WITH_TIMEOUT(pictures->panelHeight(), 0, 2000);
        QVERIFY(qobject_cast<ChecklistPage*>(home->currentPage()));
    }

    void workflowsFollowTheRoleAlsoAfterALanguageChange_data() {
        QTest::addColumn<UserRole>("role");
        QTest::addColumn<WorkflowType>("kind");
        QTest::newRow("admin reviews the completed") << UserRole::ADMIN << WorkflowType::completed;
        QTest::newRow("supervisor works through the rest") << UserRole::SUPER_ADMIN << WorkflowType::uncompleted;
    }
    void workflowsFollowTheRoleAlsoAfterALanguageChange() {
        QFETCH(UserRole, role);
        QFETCH(WorkflowType, kind);
        open(role);
        home->selectChild(HomeSections::pictures, HomeSections::workflows);
        QCOMPARE(workflowKind(), std::optional<WorkflowType>(kind));
        Localization::instance().setLanguage(QStringLiteral("de"));
        ControllerRegistry::instance().find<LanguageController>()->updateListsOnChangingLanguage();
        // Leaving the section and coming back asks for the workflows again after the lists were
        // updated for German; the kind must still follow the role.
        home->selectSection(HomeSections::users);
        home->selectChild(HomeSections::pictures, HomeSections::workflows);
        QCOMPARE(workflowKind(), std::optional<WorkflowType>(kind));
        // The language lives in a singleton, so the test puts English back itself.
        Localization::instance().setLanguage(QStringLiteral("en"));
    }

    void aLanguageChangeKeepsTheSectionAndThePage() {
        open();
        home->selectChild(HomeSections::pictures, HomeSections::workflows);
        // Kept to compare the pointer later: the same page object must survive, not just a page of
        // the same class.
        QWidget* page = home->currentPage();
        // The check switches the language the way the language dialog does.
        ControllerRegistry::instance().find<LanguageController>()->onLanguageChange = [](const LanguageModel& m) {
            Localization::instance().setLanguage(m.code);
            ControllerRegistry::instance().find<LanguageController>()->updateListsOnChangingLanguage();
        };
        ZELMO_VERIFY_RETRANSLATED(env->window.get(), QStringLiteral("hr"));
        // translate gives the Croatian word here, because the macro leaves its language in use.
        QCOMPARE(home->sectionButtons()[HomeSections::users]->title(), translate("users"));
        ZELMO_VERIFY_RETRANSLATED(env->window.get(), QStringLiteral("en"));
        QCOMPARE(home->currentPage(), page);
        QCOMPARE(home->selectedIndex(), int(HomeSections::pictures));
        QCOMPARE(home->sectionButtons()[HomeSections::pictures]->selectedChildIndex(), int(HomeSections::workflows));
    }

    // Four keys cover three sections: Ctrl+2 shows the bundles and Ctrl+3 the workflows, both
    // under pictures, while Ctrl+1 and Ctrl+4 go to users and checklists.
    void keysChooseTheSectionsAndF1ListsThem() {
        open();
        press(QKeySequence(Qt::CTRL | Qt::Key_2));
        QCOMPARE(home->selectedIndex(), int(HomeSections::pictures));
        QVERIFY(qobject_cast<BundlesPage*>(home->currentPage()));
        press(QKeySequence(Qt::CTRL | Qt::Key_3));
        QVERIFY(workflowKind());
        press(QKeySequence(Qt::CTRL | Qt::Key_4));
        QCOMPARE(home->selectedIndex(), int(HomeSections::checklists));
        press(QKeySequence(Qt::CTRL | Qt::Key_1));
        QCOMPARE(home->selectedIndex(), int(HomeSections::users));

        press(QKeySequence(Qt::Key_F1));
        const auto dialogs = AppDialogs::openDialogs();
        QCOMPARE(dialogs.size(), 1);
        auto* sheet = qobject_cast<ShortcutSheet*>(dialogs.last()->content());
        QVERIFY(sheet);
        const QStringList rows = sheet->rowTexts();
        // A row is the key, a tab and the translated text. The key is in the platform's native
        // spelling, so the expected string is built with NativeText rather than written out.
        QVERIFY(rows.contains(QKeySequence(Qt::CTRL | Qt::Key_3).toString(QKeySequence::NativeText) +
                              QLatin1Char('\t') + translate("shortcut_workflows")));
        // While a dialog is open the workspace's keys do nothing.
        press(QKeySequence(Qt::CTRL | Qt::Key_4));
        // Still users from Ctrl+1 above; checklists here would mean that the key got past the
        // dialog.
        QCOMPARE(home->selectedIndex(), int(HomeSections::users));
        ZELMO_VERIFY_RETRANSLATED(env->window.get(), QStringLiteral("de"));
        Localization::instance().setLanguage(QStringLiteral("en"));
    }

    // On a low window the sheet stays inside it and its list scrolls from the keyboard; it says
    // where the log file is.
    void theShortcutSheetFitsLowWindowsAndNamesTheLogFile() {
        QTemporaryDir logs;
        QVERIFY(logs.isValid());
        const QString logFile = logs.filePath(QStringLiteral("zelmo.log"));
        // Installed before the sheet opens, so that there is a log path to show, and uninstalled
        // at the end before QTemporaryDir removes the folder.
        LogSink::install({.filePath = logFile, .echoToTerminal = true});
        // Has to come before open(), which gives the page the size the window has at that moment.
        env->window->resize(900, 480);
        open();
        press(QKeySequence(Qt::Key_F1));
        auto* sheet = qobject_cast<ShortcutSheet*>(AppDialogs::openDialogs().last()->content());
        QVERIFY(sheet);
        QVERIFY(env->window->rect().contains(sheet->geometry()));
        QScrollBar* bar = sheet->scrollArea()->verticalScrollBar();
        // Guards the premise: with a list that fits, Page Down could not move the bar and the
        // check below would fail for the wrong reason.
        QVERIFY2(bar->maximum() > 0, "the test needs a sheet taller than the window");
        // The list takes the focus by itself, so Page Down works without a click.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(sheet->scrollArea()), 2000);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QVERIFY(bar->value() > 0);
        auto* location = sheet->findChild<QLabel*>(QStringLiteral("logFileLocation"));
        QVERIFY(location);
        QVERIFY(location->text().contains(QDir::toNativeSeparators(logFile)));
        LogSink::uninstall();
    }

    void enterOnAFocusedSectionChoosesIt() {
        open();
        MainExpandedButtonWidget* checklists = home->sectionButtons()[HomeSections::checklists];
        checklists->setFocus(Qt::TabFocusReason);
        QTest::keyClick(checklists, Qt::Key_Return);
        QCOMPARE(home->selectedIndex(), int(HomeSections::checklists));
    }

    void theUpdateCheckRunsOnceAfterOpeningAndNotAfterLeaving() {
        open();
        QTRY_COMPARE_WITH_TIMEOUT(updateChecks, 1, 2000);
        delete home;
        home = nullptr;

        // Long enough for the page to be deleted before the check is due. The 400 ms wait below is
        // twice as long, so a check that outlived the page would be counted.
        HomePage::updateCheckDelay = std::chrono::milliseconds(200);
        open();
        delete home; // signed out before the check was due
        home = nullptr;
        // The signal is not expected, so the spy serves as a 400 ms wait that keeps events
        // running; wait returns false when the time is up.
        QSignalSpy never(env->window.get(), &QObject::objectNameChanged);
        QVERIFY(!never.wait(400));
        QCOMPARE(updateChecks, 1);
    }

    void theLanguageDialogSwitchesAtOnceAndStaysOpen() {
        open();
        auto* language = ControllerRegistry::instance().find<LanguageController>();
        QStringList chosen;
        // Replaces the controller's handler: it notes the code and switches the language, so the
        // list shows how often a language was chosen.
        language->onLanguageChange = [&chosen](const LanguageModel& m) {
            chosen << m.code;
            Localization::instance().setLanguage(m.code);
        };
        AppDialogs::setLanguagePopUpFactory([] { return new LanguageDialog; });
        // Runs the first menu entry directly, without opening the menu.
        home->profile()->menu()->elements().first().action();
        QTRY_VERIFY_WITH_TIMEOUT(!AppDialogs::openDialogs().isEmpty(), 2000);
        auto* dialog = qobject_cast<LanguageDialog*>(AppDialogs::openDialogs().last()->content());
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->flagButtons()[1]->hasFocus(), 2000); // English is in use
        QTest::keyClick(dialog->flagButtons()[1], Qt::Key_Left);
        QVERIFY(dialog->flagButtons()[0]->hasFocus());
        QTest::keyClick(dialog->flagButtons()[0], Qt::Key_Return);
        // Exactly one entry: the arrow key only moves the focus from flag 1 to flag 0, and Return
        // makes the choice.
        QCOMPARE(chosen, QStringList{QStringLiteral("de")});
        QCOMPARE(Localization::instance().currentCode(), QStringLiteral("de"));
        QCOMPARE(AppDialogs::openDialogs().size(), 1);
        // translate already answers in German, so this shows that the open dialog changed its own
        // text too.
        QCOMPARE(dialog->okButton()->text(), translate("ok"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(AppDialogs::openDialogs().isEmpty(), 2000);
        Localization::instance().setLanguage(QStringLiteral("en"));
        AppDialogs::setLanguagePopUpFactory({});
    }

    void signingOutShrinksTheWindowFirst() {
        env->network().addReply("GET", "/v1/user/logout", CannedReply::json(200, Json::object()));
        open();
        // A widget's resize is held within its maximum size, so the limit is set to the
        // workspace's before asking for 1400 by 900.
        env->window->setMaximumSize(HomePage::maximumWindowSize);
        env->window->resize(1400, 900);
        home->profile()->menu()->elements().last().action();
        // Not waited for: the sizes must be set before the action returns, ahead of the sign-out
        // that is waited for below. With minimum equal to maximum the window is fixed at the
        // sign-in size.
        QCOMPARE(env->window->minimumSize(), ZelmoApp::signInSize);
        QCOMPARE(env->window->maximumSize(), ZelmoApp::signInSize);
        QTRY_VERIFY_WITH_TIMEOUT(!env->auth->currentUser.get(), 5000);
    }
};

QTEST_MAIN(TestHomePage)
#include "tst_home_page.moc"
