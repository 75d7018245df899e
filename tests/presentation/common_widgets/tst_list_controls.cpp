#include "kit_test_environment.h"
#include "presentation/common_widgets/appbar_with_search.h"
#include "presentation/common_widgets/check_box_filter.h"
#include "presentation/common_widgets/filter_menu.h"
#include "presentation/common_widgets/ignore_widget.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kit_test;

class TestListControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    void searchRunsOnlyWithText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byIcon");
        QTest::addColumn<QStringList>("searches");
        QTest::newRow("enter, empty") << QString() << false << QStringList{};
        QTest::newRow("icon, empty") << QString() << true << QStringList{};
        QTest::newRow("enter, text") << "ana" << false << QStringList{"ana"};
        QTest::newRow("icon, text") << "ana" << true << QStringList{"ana"};
    }
    void searchRunsOnlyWithText() {
        QFETCH(QString, typed);
        QFETCH(bool, byIcon);
        QFETCH(QStringList, searches);
        TextEditingController controller;
        QStringList searched;
        int refreshes = 0;
        AppbarWithSearch bar({.controller = &controller,
                              .onSearch = [&searched](const QString& text) { searched << text; },
                              .onRefresh = [&refreshes] { ++refreshes; },
                              .hintText = QStringLiteral("Search")});
        bar.resize(1000, 90);
        bar.show();
        QTest::keyClicks(bar.searchField()->lineEdit(), typed);
        QCOMPARE(controller.text(), typed);
        if (byIcon)
            QTest::mouseClick(bar.searchButton(), Qt::LeftButton, {}, bar.searchButton()->rect().center());
        else
            QTest::keyClick(bar.searchField()->lineEdit(), Qt::Key_Return);
        QCOMPARE(searched, searches);
        QCOMPARE(refreshes, 0);
        QTest::mouseClick(bar.refreshButton(), Qt::LeftButton, {}, bar.refreshButton()->rect().center());
        QCOMPARE(refreshes, 1);
    }

    void searchBarGeometry() {
        AppbarWithSearch bar({});
        bar.resize(1000, 90);
        QCOMPARE(bar.height(), AppbarWithSearch::barHeight);
        QCOMPARE(bar.searchField()->size(), QSize(262, 36));
        QCOMPARE(bar.refreshButton()->model().color, std::optional<QColor>(QColor::fromRgba(0xFF656565)));
        QCOMPARE(bar.searchField()->trailing(), static_cast<QWidget*>(bar.searchButton()));
    }

    void trailingGapNarrowsWhileTheFilterPanelIsOpen() {
        AppbarWithSearch bar({});
        QCOMPARE(qRound(bar.trailingGap()), AppbarWithSearch::openGap);
        bar.setFilterOpen(true);
        QTRY_COMPARE_WITH_TIMEOUT(qRound(bar.trailingGap()), 0, 2000);
        bar.setFilterOpen(false);
        QTRY_COMPARE_WITH_TIMEOUT(qRound(bar.trailingGap()), AppbarWithSearch::openGap, 2000);
    }

    void filterMenuShowsApplyOnlyWithAnAction() {
        FilterMenu without({new QLabel(QStringLiteral("section"))}, true);
        QVERIFY(!without.applyButton());
        QVERIFY(!without.findChild<SimpleButtonWidget*>());

        int applied = 0;
        FilterMenu with({new QLabel(QStringLiteral("a")), new QLabel(QStringLiteral("b"))}, true,
                        [&applied] { ++applied; });
        with.resize(FilterMenu::openWidth, 600);
        with.show();
        QVERIFY(with.applyButton());
        QCOMPARE(with.applyButton()->label(), QStringLiteral("Apply"));
        QCOMPARE(with.findChild<QLabel*>(QStringLiteral("filterHeading"))->text(), QStringLiteral("Filters"));
        QTest::mouseClick(with.applyButton(), Qt::LeftButton);
        QCOMPARE(applied, 1);
        // Sections keep their order with the gap between them.
        const auto sections = with.sections();
        QCOMPARE(sections[1]->y() - sections[0]->geometry().bottom() - 1, FilterMenu::sectionGap);
    }

    void filterMenuAnimatesOpenAndClosed() {
        FilterMenu menu({new QLabel(QStringLiteral("s"))}, false);
        QCOMPARE(menu.width(), 0);
        QCOMPARE(menu.contentOpacity(), 0.0);
        menu.setOpen(true);
        QTRY_COMPARE_WITH_TIMEOUT(menu.width(), FilterMenu::openWidth, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(menu.contentOpacity(), 1.0, 2000);
        menu.setOpen(false);
        QTRY_COMPARE_WITH_TIMEOUT(menu.width(), 0, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(menu.contentOpacity(), 0.0, 2000);
    }

    void checkBoxRunsItsActionFromTheBoxOnly() {
        int toggles = 0;
        auto* label = new QLabel(QStringLiteral("broken"));
        CheckBoxFilter box(
            label, [&toggles] { ++toggles; }, false);
        box.resize(200, 30);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mouseClick(&box, Qt::LeftButton, {}, box.boxRect().center());
        QCOMPARE(toggles, 1);
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        QCOMPARE(toggles, 1);
        // The caller owns the state: clicking changed nothing by itself.
        QVERIFY(!box.isChecked());
        QCOMPARE(label->x(), CheckBoxFilter::ringSpace + CheckBoxFilter::boxSize + CheckBoxFilter::gap);
        // The keyboard: Space and Enter act, a held key only once, other keys not at all.
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_Space);
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClick(&box, Qt::Key_A);
        QCOMPARE(toggles, 3);
        QTest::keyEvent(QTest::Press, &box, Qt::Key_Space, Qt::NoModifier, -1);
        QCOMPARE(toggles, 4);
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&box, &held);
        QCOMPARE(toggles, 4);
    }

    void checkBoxDot_data() {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QColor>("dot");
        QTest::newRow("idle") << false << false << QColor();
        QTest::newRow("checked") << true << false << CheckBoxFilter::checkedDot;
        QTest::newRow("hovered") << false << true << CheckBoxFilter::hoverDot;
        QTest::newRow("checked and hovered") << true << true << CheckBoxFilter::hoverDot;
    }
    void checkBoxDot() {
        QFETCH(bool, checked);
        QFETCH(bool, hovered);
        QFETCH(QColor, dot);
        CheckBoxFilter box(new QLabel(QStringLiteral("x")), {}, checked);
        box.resize(200, 30);
        box.setChecked(checked);
        if (hovered) {
            QMouseEvent move(QEvent::MouseMove, QPointF(box.boxRect().center()),
                             QPointF(box.boxRect().center()), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&box, &move);
        }
        QCOMPARE(box.isBoxHovered(), hovered);
        QCOMPARE(box.dotColor().value_or(QColor()), dot);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&box, &leave);
        QCOMPARE(box.dotColor().value_or(QColor()), checked ? CheckBoxFilter::checkedDot : QColor());
    }

    void ignoreWidgetBlocksPointerInputWhileDisabled() {
        int clicks = 0;
        auto* button = new QPushButton(QStringLiteral("delete user"));
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        IgnoreWidget wrapper(button, true);
        wrapper.resize(200, 60);
        wrapper.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wrapper));
        const QPoint middle = wrapper.rect().center();
        QTest::mouseClick(wrapper.childAt(middle), Qt::LeftButton);
        QCOMPARE(clicks, 0);
        QVERIFY(wrapper.childAt(middle) != button);
        wrapper.setIgnoring(false);
        QCOMPARE(wrapper.childAt(middle), static_cast<QWidget*>(button));
        QTest::mouseClick(wrapper.childAt(middle), Qt::LeftButton);
        QCOMPARE(clicks, 1);
        wrapper.setIgnoring(true);
        QCOMPARE(wrapper.findChild<QWidget*>(QStringLiteral("ignoreVeil"))->palette().color(QPalette::Window),
                 IgnoreWidget::washColor);
    }

    void ignoreWidgetKeepsTheKeyboardOut() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        auto* inner = new QWidget;
        auto* innerLayout = new QVBoxLayout(inner);
        auto* name = new QLineEdit;
        auto* save = new QPushButton(QStringLiteral("save"));
        innerLayout->addWidget(name);
        innerLayout->addWidget(save);
        auto* wrapper = new IgnoreWidget(inner, false, &window);
        auto* after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(wrapper);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        name->setFocus();
        QVERIFY(name->hasFocus());
        wrapper->setIgnoring(true);
        // The focus inside moves on, and Tab from the field before skips the whole part.
        QVERIFY(!name->hasFocus());
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(after));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QVERIFY(name->text().isEmpty());

        wrapper->setIgnoring(false);
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(name));
        QCOMPARE(save->focusPolicy(), Qt::StrongFocus);
    }
};

QTEST_MAIN(TestListControls)
#include "tst_list_controls.moc"
