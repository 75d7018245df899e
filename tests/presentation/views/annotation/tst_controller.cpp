#include "presentation/views/annotation/controller.h"
#include "presentation/views/annotation/gestures.h"
#include "presentation/views/annotation/paint_info_json.h"

#include <QSignalSpy>
#include <QTest>

using annotation::Controller;
using annotation::Gestures;
using annotation::PaintInfo;
using annotation::PaintMode;

namespace {
const QColor red = QColor::fromRgba(0xFFF44336);
const QColor blue = QColor::fromRgba(0xFF2196F3);
const QSizeF canvas(400, 300);

PaintInfo rect(QPointF a, QPointF b, QColor color = red, double width = 4) {
    return {PaintMode::rect, color, width, {a, b}, {}};
}

PaintInfo text(const QString& content, QList<std::optional<QPointF>> offsets = {}) {
    return {PaintMode::text, red, 4, std::move(offsets), content};
}

void drag(Gestures& gestures, const QList<QPointF>& points) {
    gestures.press(points.first(), 3);
    for (qsizetype i = 1; i < points.size(); ++i)
        gestures.move(points.at(i));
    gestures.release();
}

using Edit = std::function<void(Controller&)>;
} // namespace

Q_DECLARE_METATYPE(Edit)

class TestController : public QObject {
    Q_OBJECT
private slots:
    void strokeMultiplier_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("multiplier");
        QTest::newRow("sum 1999") << QSize(1000, 999) << 1;
        QTest::newRow("sum 2000") << QSize(1200, 800) << 2;
        QTest::newRow("800 x 150") << QSize(800, 150) << 1;
        QTest::newRow("1600 x 1200") << QSize(1600, 1200) << 2;
        QTest::newRow("exactly 1000") << QSize(500, 500) << 1;
        QTest::newRow("12 megapixels") << QSize(4000, 3000) << 7;
    }
    void strokeMultiplier() {
        QFETCH(QSize, picture);
        QFETCH(int, multiplier);
        QCOMPARE(Controller::strokeMultiplierFor(picture), multiplier);
    }

    void widthIsScaledAndKeptPerAnnotation() {
        Controller controller;
        controller.update(3);
        Gestures gestures(controller, canvas);
        drag(gestures, {{10, 10}, {50, 40}});
        QCOMPARE(controller.paintHistory().at(0).strokeWidth, 12.0);
        controller.setStrokeWidth(10);
        controller.setColor(blue);
        QCOMPARE(controller.paintHistory().at(0).strokeWidth, 12.0);
        QCOMPARE(controller.paintHistory().at(0).color, red);
        QCOMPARE(controller.brush().widthF(), 30.0);
    }

    // Every kind of edit is one step: undone it leaves the history as before, redone as after,
    // and a new edit after an undo drops what could have been redone.
    void everyEditUndoesAndRedoes_data() {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QList<PaintInfo>>("after");
        const PaintInfo first = rect({10, 10}, {50, 50});
        const PaintInfo second = text(QStringLiteral("Hi"), {QPointF(20, 20)});
        const PaintInfo added = rect({1, 2}, {3, 4}, blue);
        QTest::newRow("add") << Edit([added](Controller& c) { c.addPaintInfo(added); })
                             << QList<PaintInfo>{first, second, added};
        const PaintInfo moved = rect({15, 10}, {55, 50});
        QTest::newRow("move") << Edit([moved](Controller& c) { c.replacePaintInfo(0, moved); })
                              << QList<PaintInfo>{moved, second};
        const PaintInfo recoloured = rect({10, 10}, {50, 50}, blue, 4);
        QTest::newRow("recolour") << Edit([](Controller& c) {
            c.select(0);
            c.setColor(blue);
        }) << QList<PaintInfo>{recoloured, second};
        const PaintInfo widened = rect({10, 10}, {50, 50}, red, 12);
        QTest::newRow("new width") << Edit([](Controller& c) {
            c.select(0);
            c.setStrokeWidth(12);
        }) << QList<PaintInfo>{widened, second};
        QTest::newRow("delete") << Edit([](Controller& c) { c.removePaintInfo(0); })
                                << QList<PaintInfo>{second};
        QTest::newRow("clear") << Edit([](Controller& c) { c.clear(); }) << QList<PaintInfo>{};
        const PaintInfo restored = rect({7, 7}, {9, 9});
        QTest::newRow("restore") << Edit([restored](Controller& c) { c.restore({restored}); })
                                 << QList<PaintInfo>{restored};
        const PaintInfo draggedText = text(QStringLiteral("Hi"), {QPointF(90, 80)});
        QTest::newRow("text drag") << Edit([](Controller& c) {
            c.setMode(PaintMode::text);
            Gestures gestures(c, canvas);
            drag(gestures, {{200, 150}, {60, 60}, {80, 70}, {90, 80}});
        }) << QList<PaintInfo>{first, draggedText};
    }
    void everyEditUndoesAndRedoes() {
        QFETCH(Edit, edit);
        QFETCH(QList<PaintInfo>, after);
        Controller controller;
        controller.addPaintInfo(rect({10, 10}, {50, 50}));
        controller.addPaintInfo(text(QStringLiteral("Hi"), {QPointF(20, 20)}));
        const QList<PaintInfo> before = controller.paintHistory();

        QSignalSpy edited(&controller, &Controller::edited);
        edit(controller);
        QCOMPARE(controller.paintHistory(), after);
        QVERIFY(!edited.isEmpty());

        controller.undo();
        QCOMPARE(controller.paintHistory(), before);
        QVERIFY(controller.canRedo());
        controller.redo();
        QCOMPARE(controller.paintHistory(), after);
        controller.undo();
        controller.undo();
        QCOMPARE(controller.paintHistory().size(), 1);

        controller.addPaintInfo(rect({0, 0}, {1, 1}));
        QVERIFY(!controller.canRedo());
    }

    void emptyUndoAndClearNotifyNobody() {
        Controller controller;
        QSignalSpy changed(&controller, &Controller::changed);
        controller.undo();
        controller.clear();
        controller.redo();
        QCOMPARE(changed.size(), 0);
        controller.addPaintInfo(rect({0, 0}, {5, 5}));
        QCOMPARE(changed.size(), 1);
        controller.undo();
        QCOMPARE(changed.size(), 2);
    }

    // Controls refresh on `changed`: by then undo and redo must already be (un)available.
    void listenersSeeTheUndoStackSettled() {
        Controller controller;
        QList<std::pair<bool, bool>> seen;
        connect(&controller, &Controller::changed, this, [&] {
            seen.append({controller.canUndo(), controller.canRedo()});
        });
        controller.addPaintInfo(rect({0, 0}, {5, 5}));
        controller.undo();
        controller.redo();
        const QList<std::pair<bool, bool>> expected{{true, false}, {false, true}, {true, false}};
        QCOMPARE(seen, expected);
    }

    void freeHandStrokesEndWithSeparators() {
        Controller controller;
        Gestures gestures(controller, canvas);
        drag(gestures, {{1, 1}, {2, 2}, {3, 3}});
        drag(gestures, {{9, 9}, {9, 9}});
        const QList<std::optional<QPointF>> first{QPointF(1, 1), QPointF(2, 2), QPointF(3, 3), std::nullopt};
        const QList<std::optional<QPointF>> dot{QPointF(9, 9), QPointF(9, 9), std::nullopt};
        QCOMPARE(controller.paintHistory().size(), 2);
        QCOMPARE(controller.paintHistory().at(0).offsets, first);
        QCOMPARE(controller.paintHistory().at(1).offsets, dot);
        QVERIFY(controller.offsets().isEmpty());
        QVERIFY(!controller.inProgress());
        QVERIFY(!controller.start());
    }

    void clickWithoutMovementAddsNothing_data() {
        QTest::addColumn<PaintMode>("mode");
        QTest::newRow("free hand") << PaintMode::freeStyle;
        QTest::newRow("rectangle") << PaintMode::rect;
        QTest::newRow("text without any") << PaintMode::text;
    }
    void clickWithoutMovementAddsNothing() {
        QFETCH(PaintMode, mode);
        Controller controller;
        controller.setMode(mode);
        Gestures gestures(controller, canvas);
        gestures.press({5, 5}, 3);
        gestures.release();
        drag(gestures, {{5, 5}, {30, 30}});
        QCOMPARE(controller.paintHistory().isEmpty(), mode == PaintMode::text);
        QCOMPARE(controller.canUndo(), mode != PaintMode::text);
    }

    void textDragMovesOnlyTheLatestText() {
        Controller controller;
        controller.addPaintInfo(text(QStringLiteral("old")));
        controller.addPaintInfo(rect({0, 0}, {4, 4}));
        controller.addPaintInfo(text(QStringLiteral("new")));
        controller.setMode(PaintMode::text);
        QVERIFY(controller.onTextUpdateMode());
        Gestures gestures(controller, canvas);
        gestures.press({10, 10}, 3);
        gestures.move({40, 50});
        // Shown while dragging.
        QCOMPARE(controller.paintHistory().at(2).offsets, (QList<std::optional<QPointF>>{QPointF(40, 50)}));
        gestures.move({70, 80});
        gestures.release();
        QCOMPARE(controller.paintHistory().at(2).offsets, (QList<std::optional<QPointF>>{QPointF(70, 80)}));
        QVERIFY(controller.paintHistory().at(0).offsets.isEmpty());
        controller.undo();
        QVERIFY(controller.paintHistory().at(2).offsets.isEmpty());
        QCOMPARE(controller.paintHistory().size(), 3);
    }

    void cancelledDragLeavesNothing() {
        Controller controller;
        controller.addPaintInfo(rect({10, 10}, {50, 50}));
        Gestures gestures(controller, canvas);
        gestures.press({0, 0}, 3);
        gestures.move({30, 30});
        QVERIFY(gestures.cancel());
        gestures.release();
        QCOMPARE(controller.paintHistory().size(), 1);
        QVERIFY(!controller.inProgress());
        QVERIFY(controller.offsets().isEmpty());

        controller.setMode(PaintMode::select);
        gestures.press({10, 30}, 3);
        gestures.move({100, 100});
        QVERIFY(gestures.cancel());
        QCOMPARE(controller.paintHistory().at(0), rect({10, 10}, {50, 50}));
        QVERIFY(!gestures.cancel());
    }

    void sliderRunOfWidthsIsOneStep() {
        Controller controller;
        controller.addPaintInfo(rect({10, 10}, {50, 50}));
        controller.select(0);
        for (double width : {6.0, 8.0, 10.0})
            controller.setStrokeWidth(width);
        controller.setColor(blue);
        QCOMPARE(controller.paintHistory().at(0), rect({10, 10}, {50, 50}, blue, 10));
        controller.undo();
        QCOMPARE(controller.paintHistory().at(0), rect({10, 10}, {50, 50}, red, 10));
        controller.undo();
        QCOMPARE(controller.paintHistory().at(0), rect({10, 10}, {50, 50}));
    }

    void stateDocumentRoundTrips() {
        const QList<PaintInfo> history{
            {PaintMode::freeStyle,
             blue,
             8,
             {QPointF(1.5, 2), QPointF(3, 4), std::nullopt, QPointF(7, 7), std::nullopt},
             {}},
            rect({10, 10}, {50, 50}),
            {PaintMode::circle, red, 4, {QPointF(100, 100), QPointF(130, 140)}, {}},
            {PaintMode::arrow, QColor::fromRgba(0x80FFEB3B), 4, {QPointF(0, 0), QPointF(9, 9)}, {}},
            text(QStringLiteral("Ölstand \"prüfen\"")),
            text(QStringLiteral("moved"), {QPointF(5, 6)}),
        };
        QCOMPARE(annotation::PaintInfoJson::decode(annotation::PaintInfoJson::encode(history)),
                 std::optional<QList<PaintInfo>>(history));
    }

    void malformedStateIsRefused_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("not json") << QByteArray("{annotations");
        QTest::newRow("no version") << QByteArray(R"({"annotations":[]})");
        QTest::newRow("unknown mode") << QByteArray(
            R"({"version":1,"annotations":[{"mode":"blob","color":1,"strokeWidth":4,"offsets":[],"text":""}]})");
        QTest::newRow("rectangle with one point") << QByteArray(
            R"({"version":1,"annotations":[{"mode":"rect","color":1,"strokeWidth":4,"offsets":[[1,2]],"text":""}]})");
        QTest::newRow("point of three numbers") << QByteArray(
            R"({"version":1,"annotations":[{"mode":"freeStyle","color":1,"strokeWidth":4,"offsets":[[1,2,3]],"text":""}]})");
        QTest::newRow("zero width") << QByteArray(
            R"({"version":1,"annotations":[{"mode":"freeStyle","color":1,"strokeWidth":0,"offsets":[],"text":""}]})");
    }
    void malformedStateIsRefused() {
        QFETCH(QByteArray, document);
        QVERIFY(!annotation::PaintInfoJson::decode(document));
    }
};

QTEST_MAIN(TestController)
#include "tst_controller.moc"
