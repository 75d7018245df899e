#include "kit_test_environment.h"
#include "presentation/common_widgets/hovered_icon_widget.h"
#include "presentation/common_widgets/measure_widget.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/constants/app_constants/app_svg.h"

#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>

using namespace kit_test;

namespace {
QWidget* tagContent() {
    auto* label = new QLabel(QStringLiteral("Bundle has broken pictures"));
    label->setFixedSize(240, 50);
    return label;
}
} // namespace

namespace {
// A red tag icon with the tag pop-up, shown in `window` away from its edges.
HoveredIconWidget* brokenTagOn(QWidget* window) {
    auto* anchor = new RoundIconWidget({AppSvg::broken(), {}, QColor(Qt::red)}, 30);
    auto* hovered = new HoveredIconWidget(tagContent(), anchor, {}, window);
    hovered->move(600, 300);
    hovered->show();
    return hovered;
}
} // namespace

class TestHoveredIconWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    void measureTakesTheUnconstrainedSize() {
        QLabel label(QStringLiteral("some words"));
        QCOMPARE(measureWidget(&label), label.sizeHint());
        QWidget capped;
        capped.setMaximumSize(30, 30);
        auto* inner = new QWidget(&capped);
        inner->setMinimumSize(100, 100);
        QVERIFY(measureWidget(&capped).width() <= 30);
        QCOMPARE(measureWidget(static_cast<QWidget*>(nullptr)), QSize());
    }

    void measuringABuiltContentTearsItDown() {
        QPointer<QWidget> built;
        const QSize size = measureWidget([&built]() -> QWidget* {
            built = tagContent();
            return built.data();
        });
        QCOMPARE(size, QSize(240, 50));
        QVERIFY(!built);
    }

    void hoverStatesFollowThePointer() {
        HostWindow window;
        QVERIFY(window.exposed());
        HoveredIconWidget* hovered = brokenTagOn(&window);
        QWidget* anchor = hovered->anchor();
        QWidget* popup = hovered->popup();
        QCOMPARE(hovered->storedSize(), HoveredIconWidget::collapsedSize);
        QVERIFY(!popup->isVisible());

        // Over the anchor: measured and expanded, drawn small and still transparent.
        hover(anchor, true);
        QVERIFY(hovered->isPopupVisible());
        QVERIFY(hovered->isExpanded());
        QCOMPARE(hovered->storedSize(), QSize(240, 50));
        QCOMPARE(hovered->targetSize(), HoveredIconWidget::collapsedSize);
        QCOMPARE(hovered->targetOpacity(), 0.0);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->parentWidget(), static_cast<QWidget*>(&window));

        // The pop-up covers the anchor: the pointer leaves the anchor for the pop-up.
        hover(anchor, false);
        QVERIFY(!hovered->isExpanded());
        QCOMPARE(hovered->storedSize(), HoveredIconWidget::collapsedSize);
        hover(popup, true);
        QVERIFY(hovered->isPointerOverPopup());
        QVERIFY(hovered->isPopupVisible());
        QCOMPARE(hovered->storedSize(), QSize(240, 50));
        QCOMPARE(hovered->targetSize(), QSize(240, 50));
        QCOMPARE(hovered->targetOpacity(), 1.0);
        QTRY_COMPARE_WITH_TIMEOUT(popup->size(), QSize(240, 50), 2000);
        // It unfolds to the left: its right edge stays on the anchor's right edge.
        const QRect anchorRect(anchor->mapTo(&window, QPoint(0, 0)), anchor->size());
        QCOMPARE(popup->geometry().right(), anchorRect.right());
        QCOMPARE(popup->geometry().center().y(), anchorRect.center().y());

        hover(popup, false);
        QVERIFY(!hovered->isPopupVisible());
        QVERIFY(!hovered->isPointerOverPopup());
        QVERIFY(!hovered->isExpanded());
        QCOMPARE(hovered->storedSize(), HoveredIconWidget::collapsedSize);
        QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(popup->size(), HoveredIconWidget::collapsedSize, 2000);
    }

    // Which comes first, entering the pop-up or leaving the anchor under it, is the window
    // system's choice; the leave may not come at all. The pop-up unfolds either way.
    void thePopUpUnfoldsWhateverTheOrderOfEvents_data() {
        QTest::addColumn<QStringList>("events");
        QTest::newRow("leave, then enter") << QStringList{"anchor in", "anchor out", "popup in"};
        QTest::newRow("enter, then leave") << QStringList{"anchor in", "popup in", "anchor out"};
        QTest::newRow("enter, no leave") << QStringList{"anchor in", "popup in"};
    }
    void thePopUpUnfoldsWhateverTheOrderOfEvents() {
        QFETCH(QStringList, events);
        HostWindow window;
        QVERIFY(window.exposed());
        HoveredIconWidget* hovered = brokenTagOn(&window);
        QWidget* anchor = hovered->anchor();
        for (const QString& event : std::as_const(events)) {
            QWidget* target = event.startsWith(QLatin1String("anchor")) ? anchor : hovered->popup();
            hover(target, event.endsWith(QLatin1String("in")));
        }
        QVERIFY(hovered->isPopupVisible());
        QCOMPARE(hovered->targetSize(), QSize(240, 50));
        QTRY_COMPARE_WITH_TIMEOUT(hovered->popup()->size(), QSize(240, 50), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(hovered->targetOpacity(), 1.0, 2000);
        hover(hovered->popup(), false);
        QTRY_VERIFY_WITH_TIMEOUT(!hovered->popup()->isVisible(), 2000);
    }

    void clicksReachTheContent() {
        HostWindow window;
        QVERIFY(window.exposed());
        int clicks = 0;
        auto* button = new QPushButton(QStringLiteral("tag"));
        button->setFixedSize(120, 40);
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        auto* hovered = new HoveredIconWidget(
            button, new RoundIconWidget({AppSvg::solve(), {}, std::nullopt}, 30), {}, &window);
        hovered->show();
        hover(hovered->anchor(), true);
        hover(hovered->anchor(), false);
        hover(hovered->popup(), true);
        QTRY_COMPARE_WITH_TIMEOUT(hovered->popup()->size(), QSize(120, 40), 2000);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    void thePopUpGoesWithTheControl() {
        HostWindow window;
        auto* hovered = new HoveredIconWidget(
            tagContent(), new RoundIconWidget({AppSvg::solve(), {}, std::nullopt}), {}, &window);
        hovered->show();
        hover(hovered->anchor(), true);
        QPointer<QWidget> popup = hovered->popup();
        QCOMPARE(popup->parentWidget(), static_cast<QWidget*>(&window));
        delete hovered;
        QVERIFY(!popup);
    }
};

QTEST_MAIN(TestHoveredIconWidget)
#include "tst_hovered_icon_widget.moc"
