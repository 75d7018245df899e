/*
 * Drives the picture editor through real Qt input events and checks what ends up in its paint
 * history, its view and its exported bytes. Each test builds a painter from encoded bytes or from
 * a file, usually hands it to the shared helper that shows it in a window of known size, then
 * sends mouse, wheel and key events and reads the result back from the controller. Data-driven
 * tests pair a slot with a `_data` slot that supplies its rows. The window is shared state:
 * opening another painter replaces it and destroys what was in it, so pointers from an earlier
 * painter end there.
 */
#include "core/memory_settings_store.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/localization/localization.h"
#include "presentation/views/annotation/annotation_canvas.h"
#include "presentation/views/annotation/annotation_controls_row.h"
#include "presentation/views/annotation/color_swatch_button.h"
#include "presentation/views/annotation/controller.h"
#include "presentation/views/annotation/image_painter.h"
#include "support/retranslation_check.h"

#include <QBuffer>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using annotation::PaintInfo;
using annotation::PaintMode;

namespace {
// Encodes a plain one-colour picture in memory, so tests need no image files. The pixels have no
// alpha channel. With "JPG" the encoding is lossy, so compare against the decoded bytes rather
// than against `fill`.
QByteArray encoded(QSize size, const char* format, QColor fill = QColor(40, 120, 90)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Sends a move the way Qt reports one during a drag: the button that caused the event is none,
// while the held buttons contain the left one. `sendEvent` is synchronous, so its effects are
// visible on return.
void moveWithLeftButton(QWidget* widget, QPoint point) {
    QMouseEvent move(QEvent::MouseMove, QPointF(point), widget->mapToGlobal(QPointF(point)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Performs a whole drag with a stop halfway, so the receiver sees more than one move: from (100,
// 50) to (300, 250) it passes through (200, 150). The last move is already at `to`, so the release
// adds no further distance.
void dragOn(QWidget* viewport, QPoint from, QPoint to) {
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    moveWithLeftButton(viewport, (from + to) / 2);
    moveWithLeftButton(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

// Compares each axis on its own, not the distance between the points. The default allows about
// half a unit of rounding per axis.
bool near(QPointF a, QPointF b, double within = 0.51) {
    return std::abs(a.x() - b.x()) <= within && std::abs(a.y() - b.y()) <= within;
}
} // namespace

// Qt Test runs each private slot as a test, apart from the set-up, clean-up and `_data` slots. The
// private part above the slots holds what the tests share.
class TestImagePainter : public QObject {
    Q_OBJECT
private:
    // Localization is given a pointer to this store, so it is a member of the test object and
    // outlives every single test.
    MemorySettingsStore settings;
    // Owns the shown window and, through Qt's parent relation, the painter laid out in it.
    // Clean-up resets it after every test.
    std::unique_ptr<QWidget> window;

    // An editor in a shown window whose picture area is exactly `area`.
    ImagePainter* open(ImagePainter* painter, QSize area = QSize(1000, 800)) {
        // The assignment destroys the previous window with its painter. A test that opens twice
        // must therefore copy what it still needs from the first painter beforehand.
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("ZelmoApp"));
        auto* layout = new QVBoxLayout(window.get());
        // Reparents the painter to the window, which owns it from here on, including when one of
        // the checks below returns null.
        layout->addWidget(painter);
        // The window is made larger than the picture area to leave room for the controls and
        // margins around the canvas.
        window->resize(area + QSize(60, 160));
        AppDialogs::setHost(window.get());
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        // Decoding may already have finished while waiting for the window, and a spy created now
        // would not see that past signal. So the state is checked first, and the wait of up to
        // five seconds happens only if loading is still pending.
        if (!painter->isLoaded() && !QSignalSpy(painter, &ImagePainter::loaded).wait(5000))
            return nullptr;
        // Fixing the size makes the fit scale predictable, and the event pass that follows lets
        // the layout settle before a test computes with view points.
        painter->canvas()->setFixedSize(area);
        QApplication::processEvents();
        return painter;
    }

private slots:
    void initTestCase() {
        // Runs once before the first test. The language is fixed because a later test compares an
        // English tool tip.
        Localization::instance().init(&settings);
        Localization::instance().setLanguage(QStringLiteral("en"));
    }
    void cleanup() {
        // Dialogs are finished while their host window still exists; only then is the host cleared
        // and the window destroyed. This also runs after a failed test, so an open dialog does not
        // reach the next one.
        for (DialogRoute* dialog : AppDialogs::openDialogs())
            dialog->finish();
        AppDialogs::setHost(nullptr);
        window.reset();
    }

    // A press at a known view point must land on the picture point under it, whatever the
    // fit scale, the zoom and the pan.
    void pointerLandsOnThePicturePoint_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPoint>("pan");
        QTest::addColumn<QPointF>("expectedStart");
        QTest::addColumn<QPointF>("expectedEnd");
        // The area is 1000 × 800; (100, 50) is pressed and the pointer let go at (300, 250).
        QTest::newRow("fit 0.25") << QSize(4000, 2000) << 1.0 << QPoint(0, 0) << QPointF(400, 200)
                                  << QPointF(1200, 1000);
        // A small picture is enlarged to fit: min(1000 / 200, 800 / 100) = 5, so the press means
        // (20, 10).
        QTest::newRow("fit 5") << QSize(200, 100) << 1.0 << QPoint(0, 0) << QPointF(20, 10)
                               << QPointF(60, 50);
        // The scale is 0.25 × 2.4 = 0.6, and the pan is added before dividing: (100 + 300) / 0.6
        // and (50 + 120) / 0.6 give about (666.7, 283.3).
        QTest::newRow("fit 0.25, zoom 2.4, panned")
            << QSize(4000, 2000) << 2.4 << QPoint(300, 120) << QPointF(400 / 0.6, 170 / 0.6)
            << QPointF(600 / 0.6, 370 / 0.6);
    }
    void pointerLandsOnThePicturePoint() {
        QFETCH(QSize, picture);
        QFETCH(double, zoom);
        QFETCH(QPoint, pan);
        QFETCH(QPointF, expectedStart);
        QFETCH(QPointF, expectedEnd);
        ImagePainter* painter = open(ImagePainter::memory(encoded(picture, "PNG")));
        QVERIFY(painter);
        AnnotationCanvas* canvas = painter->canvas();
        // The zoom has to come first. At zoom 1 the picture fits the area and there is nothing to
        // pan over; at 2.4 it measures 2400 × 1200.
        canvas->setZoom(zoom);
        canvas->setPan(pan);
        // The expected points are computed from the exact pan, so a pan limited by the scroll
        // range would spoil the row. This check reports that case separately.
        QCOMPARE(canvas->pan(), pan);
        painter->controller().setMode(PaintMode::rect);
        dragOn(canvas->viewport(), QPoint(100, 50), QPoint(300, 250));
        QCOMPARE(painter->controller().paintHistory().size(), 1);
        const PaintInfo& shape = painter->controller().paintHistory().first();
        // Offsets are optional points; for a rectangle the first is where the drag began and the
        // second where it ended. The message prints the actual start point when the check fails.
        QVERIFY2(
            near(*shape.offsets.at(0), expectedStart),
            qPrintable(QStringLiteral("%1,%2").arg(shape.offsets.at(0)->x()).arg(shape.offsets.at(0)->y())));
        QVERIFY(near(*shape.offsets.at(1), expectedEnd));
    }

    void zoomKeepsThePointUnderThePointerAndOnlyForServerPictures() {
        ImagePainter* painter = open(ImagePainter::memory(encoded(QSize(4000, 2000), "PNG")));
        QVERIFY(painter);
        AnnotationCanvas* canvas = painter->canvas();
        // The picture point under the pointer is remembered before zooming. At fit scale 0.25 the
        // view point (500, 100) is (2000, 400).
        const QPointF under = canvas->toPicture(QPointF(500, 100));
        // An angle delta of 480 is four usual wheel notches of 120. With Ctrl held the wheel zooms
        // instead of scrolling.
        QWheelEvent wheel(QPointF(500, 100), canvas->viewport()->mapToGlobal(QPointF(500, 100)), QPoint(),
                          QPoint(0, 480), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas->viewport(), &wheel);
        QVERIFY(canvas->zoom() > 1.5);
        QVERIFY(canvas->zoom() <= AnnotationCanvas::maxZoom);
        // The tolerance is wider because the pan is kept in whole view pixels. At a scale of
        // 0.375, which is zoom 1.5, half a view pixel is already about 1.3 picture pixels.
        QVERIFY(near(canvas->toPicture(QPointF(500, 100)), under, 2.0));
        // A value above the limit is clamped, not refused. The scale becomes 0.6 below, that is
        // 0.25 × 2.4.
        canvas->setZoom(10);
        QCOMPARE(canvas->zoom(), AnnotationCanvas::maxZoom);
        // Every corner stays reachable: the scroll bars span the zoomed picture.
        QTRY_COMPARE(canvas->horizontalScrollBar()->maximum(),
                     qRound(4000 * 0.6) - canvas->viewport()->width());
        // The viewport size is subtracted because a scroll maximum is the content length minus the
        // visible length: 1200 minus the viewport height here. The retrying comparison lets
        // pending events update the range first.
        QTRY_COMPARE(canvas->verticalScrollBar()->maximum(),
                     qRound(2000 * 0.6) - canvas->viewport()->height());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("local.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(encoded(QSize(4000, 2000), "PNG"));
        file.close();
        // Opening the local picture destroys the first painter, so `canvas` must not be used after
        // this line.
        ImagePainter* local = open(ImagePainter::file(path));
        QVERIFY(local);
        local->canvas()->setZoom(2);
        // For a painter made from a file the zoom request has no effect and the zoom stays at 1.
        QCOMPARE(local->canvas()->zoom(), 1.0);
    }

    // Panning moves the view by the drag and never draws; a plain wheel scrolls.
    void panningNeverDraws_data() {
        QTest::addColumn<bool>("withSpace");
        QTest::newRow("middle button") << false;
        QTest::newRow("space and left button") << true;
    }
    void panningNeverDraws() {
        QFETCH(bool, withSpace);
        ImagePainter* painter = open(ImagePainter::memory(encoded(QSize(4000, 2000), "PNG")));
        QVERIFY(painter);
        AnnotationCanvas* canvas = painter->canvas();
        // Zooming in makes the picture larger than the view, which gives the pan below room in
        // both directions.
        canvas->setZoom(2.4);
        canvas->setPan(QPoint(400, 200));
        QWidget* viewport = canvas->viewport();
        const Qt::MouseButton button = withSpace ? Qt::LeftButton : Qt::MiddleButton;
        // Space has to be down before the press and stay down until after the release, because it
        // is what turns a left drag into a pan.
        if (withSpace)
            QTest::keyPress(canvas, Qt::Key_Space);
        QTest::mousePress(viewport, button, {}, QPoint(300, 300));
        // Built by hand because the held button differs per row, while the shared move helper
        // reports the left one.
        QMouseEvent move(QEvent::MouseMove, QPointF(250, 260), viewport->mapToGlobal(QPointF(250, 260)),
                         Qt::NoButton, button, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, button, {}, QPoint(250, 260));
        if (withSpace)
            QTest::keyRelease(canvas, Qt::Key_Space);
        // The content follows the pointer, so the pan changes by the opposite of the drag: the
        // pointer goes by (-50, -40) and the pan from (400, 200) to (450, 240).
        QCOMPARE(canvas->pan(), QPoint(450, 240));
        QVERIFY(painter->controller().paintHistory().isEmpty());
        // Rules out a half-drawn shape as well, which the history alone would not show.
        QVERIFY(!painter->controller().inProgress());

        QWheelEvent wheel(QPointF(300, 300), viewport->mapToGlobal(QPointF(300, 300)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        // Without Ctrl a negative delta scrolls down, so the vertical pan grows while the zoom
        // stays as it was.
        QVERIFY(canvas->pan().y() > 240);
        QCOMPARE(canvas->zoom(), AnnotationCanvas::maxZoom);
    }

    void exportKeepsOriginalBytesUntilSomethingIsDrawn_data() {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("server picture") << false;
        QTest::newRow("local JPEG file") << true;
    }
    void exportKeepsOriginalBytesUntilSomethingIsDrawn() {
        QFETCH(bool, fromFile);
        const QByteArray jpeg = encoded(QSize(320, 200), "JPG");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(jpeg);
        file.close();
        ImagePainter* painter = open(fromFile ? ImagePainter::file(path) : ImagePainter::memory(jpeg));
        QVERIFY(painter);
        QCOMPARE(painter->pictureSize(), QSize(320, 200));
        // Compares byte for byte. Encoding the JPEG again would be likely to change the bytes, so
        // an untouched picture has to be handed back as it came in.
        QCOMPARE(painter->exportImage(), std::optional<QByteArray>(jpeg));
        QVERIFY(!painter->hasAnnotations());

        QSignalSpy changed(painter, &ImagePainter::annotationsChanged);
        // The fields are mode, colour, stroke width, offsets and text. Adding one shape must
        // announce exactly one change.
        painter->controller().addPaintInfo(
            {PaintMode::rect, Qt::blue, 6, {QPointF(20, 20), QPointF(120, 100)}, {}});
        QCOMPARE(changed.size(), 1);
        const std::optional<QByteArray> png = painter->exportImage();
        QVERIFY(png);
        // Once something is drawn the export becomes a PNG, even though the source was a JPEG.
        QVERIFY(png->startsWith("\x89PNG"));
        const QImage exported = QImage::fromData(*png, "PNG");
        QCOMPARE(exported.size(), QSize(320, 200));
        // (20, 60) lies on the left edge of the rectangle, well away from its corners, so a stroke
        // 6 wide covers it fully.
        QCOMPARE(exported.pixelColor(20, 60), QColor(Qt::blue));
        // (200, 150) lies outside the shape. PNG is lossless, so the pixel must equal the one
        // decoded from the JPEG.
        QCOMPARE(exported.pixelColor(200, 150).rgb(), QImage::fromData(jpeg).pixelColor(200, 150).rgb());

        painter->controller().undo();
        // Taking back the only shape must bring back the original bytes, so the choice depends on
        // the current drawing and not on whether anything was ever drawn.
        QCOMPARE(painter->exportImage(), std::optional<QByteArray>(jpeg));
    }

    void undecodablePictureExportsNothing_data() {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("bytes") << false;
        QTest::newRow("missing file") << true;
    }
    void undecodablePictureExportsNothing() {
        QFETCH(bool, fromFile);
        ImagePainter* painter = fromFile ? ImagePainter::file(QStringLiteral("/nonexistent/picture.jpg"))
                                         : ImagePainter::memory(QByteArray("not a picture"));
        // The spy is attached after construction, so the test relies on the failure being reported
        // later from the event loop, not from within the factory call.
        QSignalSpy failed(painter, &ImagePainter::loadFailed);
        QVERIFY(failed.wait(2000));
        QVERIFY(painter->failedToLoad());
        QVERIFY(!painter->isLoaded());
        QCOMPARE(painter->exportImage(), std::nullopt);
        // This painter was never put into a window and has no parent, so the test deletes it
        // itself.
        delete painter;
    }

    void restoreBeforeDecodingIsAppliedOnLoad() {
        ImagePainter* source = open(ImagePainter::memory(encoded(QSize(300, 200), "PNG")));
        QVERIFY(source);
        source->controller().addPaintInfo(
            {PaintMode::arrow, Qt::red, 8, {QPointF(10, 10), QPointF(90, 40)}, {}});
        source->controller().addPaintInfo({PaintMode::text, Qt::red, 8, {}, QStringLiteral("Hier")});
        // State and history are copied here because opening the second painter destroys `source`.
        const QByteArray state = source->annotationsState();
        const QList<PaintInfo> expected = source->controller().paintHistory();

        auto* restored = ImagePainter::memory(encoded(QSize(300, 200), "PNG"));
        // Both calls come before the picture is decoded. Malformed state is refused with false and
        // must not keep the valid state after it from being accepted.
        QVERIFY(!restored->restoreAnnotations(QByteArray("{nonsense")));
        QVERIFY(restored->restoreAnnotations(state));
        QVERIFY(open(restored));
        QCOMPARE(restored->controller().paintHistory(), expected);
        // The history holds two entries, yet one undo empties it: a restore counts as a single
        // step.
        restored->controller().undo();
        QVERIFY(restored->controller().paintHistory().isEmpty());
    }

    void textEntryAddsTextOnlyWhenNotEmpty() {
        ImagePainter* painter = open(ImagePainter::memory(encoded(QSize(300, 200), "PNG")));
        QVERIFY(painter);
        QAction* textAction = painter->controlsRow()->modeAction(PaintMode::text);
        QVERIFY(textAction);
        textAction->trigger();
        QVERIFY(painter->isTextEntryOpen());
        QCOMPARE(painter->controller().mode(), PaintMode::text);
        // The entry field lives in a dialog, so it is looked up in the topmost open one and not
        // below the painter.
        auto* field = AppDialogs::openDialogs().last()->findChild<QLineEdit*>();
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("Ventil"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!painter->isTextEntryOpen());
        QCOMPARE(painter->controller().paintHistory().size(), 1);
        QCOMPARE(painter->controller().paintHistory().first().text, QStringLiteral("Ventil"));
        // A text starts without a position; it gets its first offset from a later drag.
        QVERIFY(painter->controller().paintHistory().first().offsets.isEmpty());
        QCOMPARE(painter->controller().mode(), PaintMode::text);

        painter->openTextEntry();
        // Cancelling closes the entry without adding anything, and submitting an empty string adds
        // nothing either, so the history still has one entry.
        QVERIFY(painter->cancelInteraction());
        QTRY_VERIFY(!painter->isTextEntryOpen());
        painter->submitTextEntry(QString());
        QCOMPARE(painter->controller().paintHistory().size(), 1);

        // Right afterwards a drag moves the new text.
        dragOn(painter->canvas()->viewport(), QPoint(10, 10), QPoint(40, 30));
        QCOMPARE(painter->controller().paintHistory().size(), 1);
        // The drag gives the existing text one offset and adds no second entry.
        QCOMPARE(painter->controller().paintHistory().first().offsets.size(), 1);
    }

    void selectToolPicksMovesAndDeletesWithTheKeys() {
        // Picture and area have the same size, so the scale is 1 and view points equal picture
        // points throughout this test.
        ImagePainter* painter = open(ImagePainter::memory(encoded(QSize(500, 400), "PNG")), QSize(500, 400));
        QVERIFY(painter);
        painter->installShortcuts(window.get());
        window->activateWindow();
        // Key shortcuts of a window react only while it is active, so the test waits for that
        // before the first key.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        annotation::Controller& controller = painter->controller();
        QWidget* viewport = painter->canvas()->viewport();
        painter->canvas()->setFocus();

        QTest::keyClick(viewport, Qt::Key_R);
        QCOMPARE(controller.mode(), PaintMode::rect);
        dragOn(viewport, QPoint(100, 100), QPoint(200, 160));
        QTest::keyClick(viewport, Qt::Key_S);
        QCOMPARE(controller.mode(), PaintMode::select);
        // A click on the outline selects; a drag from it moves the shape by the drag.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(150, 101));
        QCOMPARE(controller.selectedIndex(), std::optional<int>(0));
        // Moves by (20, 30), which shifts both corners: (100, 100) to (120, 130) and (200, 160) to
        // (220, 190).
        dragOn(viewport, QPoint(150, 101), QPoint(170, 131));
        QCOMPARE(controller.paintHistory().first().offsets,
                 (QList<std::optional<QPointF>>{QPointF(120, 130), QPointF(220, 190)}));
        // A handle reshapes: the bottom-right corner.
        dragOn(viewport, QPoint(220, 190), QPoint(260, 230));
        QCOMPARE(controller.paintHistory().first().offsets,
                 (QList<std::optional<QPointF>>{QPointF(120, 130), QPointF(260, 230)}));
        // The colour menu recolours the selection.
        painter->controlsRow()->swatches().at(6)->click();
        QCOMPARE(controller.paintHistory().first().color, QColor::fromRgba(0xFF2196F3));

        QTest::keyClick(viewport, Qt::Key_Delete);
        QVERIFY(controller.paintHistory().isEmpty());
        // The first undo brings the deleted shape back in its new colour, the second takes back
        // the recolouring. The two redo keys, Ctrl+Shift+Z and Ctrl+Y, then repeat those steps in
        // order.
        QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(controller.paintHistory().first().color, QColor::fromRgba(0xFF2196F3));
        QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(controller.paintHistory().first().color, QColor::fromRgba(0xFFF44336));
        QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(controller.paintHistory().first().color, QColor::fromRgba(0xFF2196F3));
        QTest::keyClick(viewport, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(controller.paintHistory().isEmpty());

        // While a text field has focus, letters are letters.
        auto* field = new QLineEdit(window.get());
        field->show();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_C);
        // The letter must reach the field and leave the mode alone although the shortcuts are
        // still installed on the window.
        QCOMPARE(controller.mode(), PaintMode::select);
        QCOMPARE(field->text(), QStringLiteral("c"));
    }

    // Tab walks the row left to right into the picture; a menu opens with Space and is chosen
    // from with the arrow keys and Return.
    void controlsWorkFromTheKeyboard() {
        ImagePainter* painter = open(ImagePainter::memory(encoded(QSize(300, 200), "PNG")));
        QVERIFY(painter);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        AnnotationControlsRow* row = painter->controlsRow();
        QList<QWidget*> visited;
        // Disabled controls are skipped: zooming out at 100 %, redo with nothing undone.
        painter->controller().addPaintInfo({PaintMode::rect, Qt::red, 4, {QPointF(1, 1), QPointF(9, 9)}, {}});
        row->findChild<QToolButton*>(QStringLiteral("annotationZoomIn"))->setFocus();
        for (int i = 0; i < 7; ++i) {
            // Records the focused widget before pressing Tab, so the starting button is the first
            // entry and the canvas the seventh.
            visited.append(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        const QList<QWidget*> expected{row->findChild<QToolButton*>(QStringLiteral("annotationZoomIn")),
                                       row->modeButton(),
                                       row->colorButton(),
                                       row->brushButton(),
                                       row->undoButton(),
                                       row->clearButton(),
                                       painter->canvas()};
        QCOMPARE(visited, expected);

        QAction* chosen = nullptr;
        // Queued before Space is pressed, because opening a menu may block in its own event loop;
        // the keys are then delivered from inside that loop. The highlighted action is read before
        // Return closes the menu.
        QTimer::singleShot(0, row->modeMenu(), [&] {
            QMenu* menu = row->modeMenu();
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Down);
            chosen = menu->activeAction();
            QTest::keyClick(menu, Qt::Key_Return);
        });
        row->modeButton()->setFocus();
        QTest::keyClick(row->modeButton(), Qt::Key_Space);
        QTRY_VERIFY(!row->modeMenu()->isVisible());
        QVERIFY(chosen);
        // The action carries its mode as an integer, so the test compares with whichever entry the
        // arrows reached and does not depend on the menu's order.
        QCOMPARE(painter->controller().mode(), PaintMode(chosen->data().toInt()));
        QVERIFY(painter->controller().mode() != PaintMode::freeStyle);
    }

    // The steps editor builds a new editor for every step it shows, each with its keys on the
    // same window: the keys of an editor that is gone must not linger and clash.
    void shortcutsGoWithTheirEditor() {
        ImagePainter* first = open(ImagePainter::memory(encoded(QSize(300, 200), "PNG")));
        QVERIFY(first);
        first->installShortcuts(window.get());
        delete first;
        // Placed into the existing window by hand, since the opening helper would replace the
        // window and with it whatever the first editor left there.
        auto* second = ImagePainter::memory(encoded(QSize(300, 200), "PNG"), window.get());
        window->layout()->addWidget(second);
        QVERIFY(QSignalSpy(second, &ImagePainter::loaded).wait(5000));
        second->installShortcuts(window.get());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        second->canvas()->setFocus();
        QTest::keyClick(second->canvas(), Qt::Key_A);
        QCOMPARE(second->controller().mode(), PaintMode::arrow);
    }

    void escapeCancelsOneThingAtATime() {
        ImagePainter* painter = open(ImagePainter::memory(encoded(QSize(500, 400), "PNG")), QSize(500, 400));
        QVERIFY(painter);
        annotation::Controller& controller = painter->controller();
        controller.addPaintInfo({PaintMode::rect, Qt::red, 4, {QPointF(100, 100), QPointF(200, 200)}, {}});
        controller.setMode(PaintMode::select);
        QWidget* viewport = painter->canvas()->viewport();
        // Grabs the left edge of the rectangle; at scale 1 the view point (100, 150) lies exactly
        // on it.
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 150));
        moveWithLeftButton(viewport, QPoint(300, 300));
        // The first cancel ends only the drag: the shape returns to its old place and stays
        // selected. The mouse button is still down, so the release after it must not apply the
        // move after all.
        QVERIFY(painter->cancelInteraction());
        QCOMPARE(controller.paintHistory().first().offsets.first(),
                 std::optional<QPointF>(QPointF(100, 100)));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(300, 300));
        QCOMPARE(controller.paintHistory().first().offsets.first(),
                 std::optional<QPointF>(QPointF(100, 100)));
        QVERIFY(controller.selectedIndex());
        // The second cancel drops the selection, and the third returns false because nothing is
        // left to cancel.
        QVERIFY(painter->cancelInteraction());
        QVERIFY(!controller.selectedIndex());
        QVERIFY(!painter->cancelInteraction());
        // An aborted drag must not remain as a step that redo could bring back.
        QVERIFY(!controller.canRedo());
    }

    void brushSliderStepsByTwoAndKeepsItsMenuOpen() {
        ImagePainter* painter = open(ImagePainter::memory(encoded(QSize(300, 200), "PNG")));
        QVERIFY(painter);
        AnnotationControlsRow* row = painter->controlsRow();
        // `popup` returns at once, unlike `exec`, so the test can go on working with the slider
        // while the menu is open.
        row->brushMenu()->popup(row->brushButton()->mapToGlobal(QPoint(0, row->brushButton()->height())));
        QTRY_VERIFY(row->brushMenu()->isVisible());
        QSlider* slider = row->brushSlider();
        QCOMPARE(slider->value(), 4);
        slider->setFocus();
        // One arrow key moves the slider by two, from 4 to 6, and the controller follows
        // immediately.
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(painter->controller().strokeWidth(), 6.0);
        // An odd value set directly has to end on an even one. The test accepts either neighbour
        // and only requires the stroke width to match the slider.
        slider->setValue(9);
        QCOMPARE(slider->value() % 2, 0);
        QCOMPARE(painter->controller().strokeWidth(), double(slider->value()));
        QVERIFY(row->brushMenu()->isVisible());
        QCOMPARE(slider->minimum(), 2);
        QCOMPARE(slider->maximum(), 40);
        row->brushMenu()->close();
    }

    void everyControlRetranslates() {
        ImagePainter* painter = open(ImagePainter::memory(encoded(QSize(300, 200), "PNG")));
        QVERIFY(painter);
        // Confirms that the texts start out in English before the language is switched.
        QCOMPARE(painter->controlsRow()->undoButton()->toolTip(), QStringLiteral("Undo"));
        ZELMO_VERIFY_RETRANSLATED(window.get(), "de");
        ZELMO_VERIFY_RETRANSLATED(window.get(), "hr");
        ZELMO_VERIFY_RETRANSLATED(window.get(), "en");
    }
};

// Supplies `main` with a `QApplication`, which widgets need. The generated moc code is included
// below because the `Q_OBJECT` class is defined in this source file.
QTEST_MAIN(TestImagePainter)
#include "tst_image_painter.moc"
