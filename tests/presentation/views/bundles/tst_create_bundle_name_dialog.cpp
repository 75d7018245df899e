#include "intake_test_environment.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/common_widgets/window_tab_widget.h"
#include "presentation/common_widgets/window_widget.h"
#include "presentation/views/bundles/add_and_drop_media_widget.h"
#include "presentation/views/bundles/create_bundle_name_dialog.h"
#include "support/retranslation_check.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

using namespace kit_test;
using namespace intake_test;

class TestCreateBundleNameDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        prepareApplication();
        CreateBundleNameDialog::registerFactory();
        QVERIFY(m_files.isValid());
    }

    void init() {
        Localization::instance().setLanguage(QStringLiteral("en"));
        m_module.install();
        m_done = 0;
        m_window = std::make_unique<HostWindow>();
        QVERIFY(m_window->exposed());
        m_naming = start(AppDialogs::openCreateBundleName([this] { ++m_done; }));
        m_dialog = qobject_cast<CreateBundleNameDialog*>(topDialog() ? topDialog()->content() : nullptr);
        QVERIFY(m_dialog);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), m_dialog->nameField()->editor(), 2000);
    }

    void cleanup() {
        for (DialogRoute* route : AppDialogs::openDialogs())
            route->finish();
        QTRY_VERIFY_WITH_TIMEOUT(m_naming->done, 2000);
        m_window.reset();
        m_module.uninstall();
    }

    void shortNamesDoNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("three") << QStringLiteral("abc");
        QTest::newRow("three among blanks") << QStringLiteral("  abc  ");
        QTest::newRow("blanks make six") << QStringLiteral("   ab ");
    }
    void shortNamesDoNothing() {
        QFETCH(QString, typed);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::mouseClick(m_dialog->saveButton(), Qt::LeftButton);
        QTest::keyClick(m_dialog->nameField()->editor(), Qt::Key_Return);
        QCOMPARE(AppDialogs::openDialogs().size(), 1);
        QCOMPARE(topDialog()->content(), m_dialog);
        QVERIFY(!m_naming->done);
        QCOMPARE(m_module.controller->newBundleName.get(), QString());
        // The field keeps the keyboard, for typing on.
        QCOMPARE(QApplication::focusWidget(), m_dialog->nameField()->editor());
        QCOMPARE(m_dialog->nameField()->text(), typed);
    }

    void aLongEnoughNameOpensTheIntakeTitledWithIt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("four, save") << QStringLiteral("abcd") << QStringLiteral("abcd") << false;
        QTest::newRow("blanks dropped, enter")
            << QStringLiteral("  Hall 3 ") << QStringLiteral("Hall 3") << true;
    }
    void aLongEnoughNameOpensTheIntakeTitledWithIt() {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(bool, byEnter);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        if (byEnter)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::mouseClick(m_dialog->saveButton(), Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(m_naming->done, 2000);
        QCOMPARE(m_module.controller->newBundleName.get(), name);
        const auto dialogs = AppDialogs::openDialogs();
        QCOMPARE(dialogs.size(), 1);
        auto* frame = qobject_cast<WindowWidget*>(dialogs.first()->content());
        QVERIFY(frame);
        QVERIFY(frame->tab());
        QCOMPARE(frame->tab()->title(), name);
        auto* intake = qobject_cast<AddAndDropMediaWidget*>(frame->content());
        QVERIFY(intake);
        QCOMPARE(intake->bundleName(), name);
        QCOMPARE(intake->view(), AddAndDropMediaWidget::View::add);
        // Naming a bundle sends nothing.
        QVERIFY(m_module.uploadCalls().isEmpty());
        QCOMPARE(m_done, 0);
    }

    void theCallbackRunsAfterTheNewBundlesUpload() {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Line 7"));
        QTest::mouseClick(m_dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_naming->done, 2000);
        auto* frame = qobject_cast<WindowWidget*>(topDialog()->content());
        QVERIFY(frame);
        auto* intake = qobject_cast<AddAndDropMediaWidget*>(frame->content());
        QVERIFY(intake);
        dropFiles(intake,
                  {m_files.picture(QStringLiteral("a.png")), m_files.picture(QStringLiteral("b.png"))});
        QCOMPARE(m_done, 0);
        QTest::mouseClick(intake->uploadButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_done, 1, 2000);
        QCOMPARE(m_module.uploadCalls(), QStringList{QStringLiteral("saveBundle Line 7 [a.png,b.png]")});
        QVERIFY(AppDialogs::openDialogs().isEmpty());
    }

    void cancelAndEscapeCloseWithoutFurtherAction_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("cancel") << false;
        QTest::newRow("escape") << true;
    }
    void cancelAndEscapeCloseWithoutFurtherAction() {
        QFETCH(bool, byEscape);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hall 3"));
        if (byEscape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(m_dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_naming->done, 2000);
        QVERIFY(AppDialogs::openDialogs().isEmpty());
        QCOMPARE(m_module.controller->newBundleName.get(), QString());
        QCOMPARE(m_done, 0);
    }

    void showsItsTextsAndRetranslates() {
        auto* title = m_dialog->findChild<QLabel*>(QStringLiteral("createBundleTitle"));
        auto* label = m_dialog->findChild<QLabel*>(QStringLiteral("bundleNameLabel"));
        QVERIFY(title && label);
        QCOMPARE(title->text(), translate("create_new_bundle"));
        QCOMPARE(label->text(), translate("bundle_name"));
        QCOMPARE(m_dialog->nameField()->currentFill(), CreateBundleNameDialog::fieldFill);
        QCOMPARE(m_dialog->cancelButton()->width(), m_dialog->saveButton()->width());
        QCOMPARE(m_dialog->cancelButton()->color(), CreateBundleNameDialog::cancelColor);
        ZELMO_VERIFY_RETRANSLATED(m_dialog, "de");
        QCOMPARE(m_dialog->saveButton()->label(), QStringLiteral("Speichern"));
        ZELMO_VERIFY_RETRANSLATED(m_dialog, "hr");
    }

private:
    Files m_files;
    BundleModule m_module;
    int m_done = 0;
    std::unique_ptr<HostWindow> m_window;
    Outcome<void> m_naming;
    CreateBundleNameDialog* m_dialog = nullptr;
};

QTEST_MAIN(TestCreateBundleNameDialog)
#include "tst_create_bundle_name_dialog.moc"
