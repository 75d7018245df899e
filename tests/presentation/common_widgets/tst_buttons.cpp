#include "kit_test_environment.h"
#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/common_widgets/drop_down_menu_widget.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_constants/app_svg.h"

#include <QEnterEvent>
#include <QMenu>
#include <QSignalSpy>

using namespace kit_test;

class TestButtons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    void simpleButtonReportsPressesAndHover_data() {
        QTest::addColumn<bool>("disabled");
        QTest::newRow("enabled") << false;
        QTest::newRow("disabled") << true;
    }
    void simpleButtonReportsPressesAndHover() {
        QFETCH(bool, disabled);
        int taps = 0;
        QList<bool> hovers;
        SimpleButtonWidget button({.label = QStringLiteral("Login"),
                                   .onTap = [&taps] { ++taps; },
                                   .disabled = disabled,
                                   .onHover = [&hovers](bool in) { hovers.append(in); }});
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        hover(&button, true);
        hover(&button, false);
        button.setFocus();
        QTest::keyClick(&button, Qt::Key_Return);
        QTest::keyClick(&button, Qt::Key_Space);
        if (disabled) {
            QCOMPARE(taps, 0);
            QVERIFY(hovers.isEmpty());
        } else {
            QCOMPARE(taps, 3);
            QCOMPARE(hovers, (QList<bool>{true, false}));
        }
    }

    void disablingLaterStopsInput() {
        int taps = 0;
        SimpleButtonWidget button({.onTap = [&taps] { ++taps; }});
        button.setDisabled(true);
        QTest::mouseClick(&button, Qt::LeftButton);
        button.setDisabled(false);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    void simpleButtonHasThePillGeometry() {
        SimpleButtonWidget fixed({.label = QStringLiteral("OK"), .width = 140});
        QCOMPARE(fixed.size(), QSize(140, SimpleButtonWidget::height));
        SimpleButtonWidget natural({.label = QStringLiteral("A much longer label")});
        QCOMPARE(natural.sizeHint().height(), 46);
        QVERIFY(natural.sizeHint().width() >
                fixed.fontMetrics().horizontalAdvance(QStringLiteral("A much longer label")));
    }

    void simpleButtonTellsFocusChanges() {
        HostWindow window;
        QVERIFY(window.exposed());
        auto* button = new SimpleButtonWidget({.label = QStringLiteral("x")}, &window);
        button->show();
        QSignalSpy spy(button, &SimpleButtonWidget::focusChanged);
        button->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 2000);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        button->clearFocus();
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 2000);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
    }

    void roundIconRunsItsActionInsideTheCircleOnly() {
        int taps = 0;
        RoundIconWidget icon({AppSvg::copy(), [&taps] { ++taps; }, QColor(Qt::yellow)});
        QCOMPARE(icon.size(), QSize(46, 46));
        QTest::mouseClick(&icon, Qt::LeftButton, {}, QPoint(23, 23));
        QCOMPARE(taps, 1);
        // The square's corner lies outside the circle.
        QTest::mouseClick(&icon, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(taps, 1);
        hover(&icon, true);
        QVERIFY(icon.isHovered());
        hover(&icon, false);
        QVERIFY(!icon.isHovered());

        RoundIconWidget withoutAction({AppSvg::copy(), {}, std::nullopt}, 30);
        QCOMPARE(withoutAction.size(), QSize(30, 30));
        QTest::mouseClick(&withoutAction, Qt::LeftButton, {}, QPoint(15, 15));
    }

    void closeButtonClosesItsDialogUnlessGivenAnAction() {
        HostWindow window;
        QVERIFY(window.exposed());
        int taps = 0;
        auto* content = new QWidget;
        content->setFixedSize(200, 200);
        auto* withAction = new CloseButtonWidget(
            23, [&taps] { ++taps; }, content);
        auto* plain = new CloseButtonWidget(std::nullopt, {}, content);
        plain->move(60, 60);
        auto outcome = start(AppDialogs::openSimpleDialog(content, {.wrapContent = false}));
        QCOMPARE(withAction->size(), QSize(23, 23));
        QCOMPARE(plain->size(), QSize(46, 46));
        QTest::mouseClick(withAction, Qt::LeftButton, {}, QPoint(11, 11));
        QCOMPARE(taps, 1);
        QVERIFY(!outcome->done);
        QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(23, 23));
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 2000);
    }

    void dropDownMenuListsItsElementsAndRunsTheChosenOne() {
        HostWindow window;
        QVERIFY(window.exposed());
        QStringList chosen;
        auto* button = new DropDownMenuWidget(
            {{QStringLiteral("Change language"), [&chosen] { chosen << "language"; },
              AppSvg::changeLanguage()},
             {QStringLiteral("Log out"), [&chosen] { chosen << "logout"; }, std::nullopt}},
            std::nullopt, &window);
        button->setFixedSize(33, 33);
        button->show();
        QTest::mouseClick(button, Qt::LeftButton);
        QMenu* menu = button->menu();
        QVERIFY(menu);
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 2000);
        const auto actions = menu->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), QStringLiteral("Change language"));
        QVERIFY(!actions[0]->icon().isNull());
        QVERIFY(actions[1]->icon().isNull());
        QVERIFY(!menu->toolTipsVisible());
        QCOMPARE(menu->actionGeometry(actions[1]).height(), DropDownMenuWidget::rowHeight);
        // Below the button, by the scaled offset.
        QVERIFY(menu->geometry().top() > button->mapToGlobal(QPoint(0, 0)).y());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(actions[1]).center());
        QCOMPARE(chosen, QStringList{"logout"});
        QTRY_VERIFY_WITH_TIMEOUT(!button->menu(), 2000);
    }
};

QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
