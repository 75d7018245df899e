#include "presentation/views/annotation/controller.h"
#include "presentation/views/annotation/draw_image.h"
#include "presentation/views/annotation/gestures.h"

#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QtMath>

using annotation::Controller;
using annotation::DrawImage;
using annotation::PaintInfo;
using annotation::PaintMode;

namespace {
const QColor red = QColor::fromRgba(0xFFF44336);

QImage blank(QSize size = QSize(240, 200)) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QImage rendered(const PaintInfo& entry, QSize size = QSize(240, 200)) {
    return DrawImage::paintDirect(blank(size), {entry});
}

// The reference the test draws itself, with the same antialiasing.
QImage reference(const std::function<void(QPainter&)>& draw, QSize size = QSize(240, 200)) {
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

// The largest difference of any channel at any pixel.
int difference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

// The box around every pixel that is not white.
QRect inked(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Fills `shape` in the annotation red, with no outline.
void fill(QPainter& painter, const QPainterPath& shape) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(red);
    painter.drawPath(shape);
}

// The area a line `width` wide from `a` to `b` covers with flat ends.
QPolygonF band(QPointF a, QPointF b, double width) {
    const QPointF along = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF side = QPointF(-along.y(), along.x()) * (width / 2);
    return QPolygonF({a + side, b + side, b - side, a - side, a + side});
}

// A line with round ends: the band and a disc at either end.
QPainterPath roundLine(QPointF a, QPointF b, double width) {
    QPainterPath line;
    line.addPolygon(band(a, b, width));
    for (const QPointF& end : {a, b}) {
        QPainterPath disc;
        disc.addEllipse(end, width / 2, width / 2);
        line = line.united(disc);
    }
    return line;
}

// The area a convex polygon's outline `width` wide covers with mitred corners, when the
// outline fills the polygon's inside too (a thick arrow head): every edge moved outwards by half
// the width, the corners where the moved edges meet.
QPolygonF mitredOutline(const QPolygonF& corners, double width) {
    const qsizetype n = corners.size();
    QPointF centre;
    for (const QPointF& corner : corners)
        centre += corner / double(n);
    QList<QLineF> moved;
    for (qsizetype i = 0; i < n; ++i) {
        const QLineF edge(corners[i], corners[(i + 1) % n]);
        QPointF normal = QPointF(edge.dy(), -edge.dx()) / edge.length() * (width / 2);
        if (QPointF::dotProduct(normal, edge.center() - centre) < 0)
            normal = -normal;
        moved.append(edge.translated(normal));
    }
    QPolygonF outline;
    for (qsizetype i = 0; i < n; ++i) {
        QPointF corner;
        moved[(i + n - 1) % n].intersects(moved[i], &corner);
        outline.append(corner);
    }
    outline.append(outline.first());
    return outline;
}

using Draw = std::function<void(QPainter&)>;
// Small enough for antialiasing noise, far below a shape drawn in the wrong place.
constexpr int tolerance = 40;
} // namespace

Q_DECLARE_METATYPE(Draw)

class TestDrawImage : public QObject {
    Q_OBJECT
private slots:
    // Each kind against the shape drawn by hand, and against the likeliest wrong one.
    void shapesMatchHandDrawnReferences_data() {
        QTest::addColumn<PaintInfo>("entry");
        QTest::addColumn<Draw>("expected");
        QTest::addColumn<Draw>("wrong");
        const QPen pen(red, 4);
        // Expected shapes are filled from their geometry: a drawing with the product's own pen
        // would agree with it whatever its caps and joins.
        QTest::newRow("circle centred on the end point")
            << PaintInfo{PaintMode::circle, red, 4, {QPointF(100, 100), QPointF(130, 140)}, {}}
            << Draw([](QPainter& p) {
                   QPainterPath ring;
                   ring.addEllipse(QPointF(130, 140), 52, 52);
                   ring.addEllipse(QPointF(130, 140), 48, 48);
                   fill(p, ring);
               })
            << Draw([pen](QPainter& p) {
                   p.setPen(pen);
                   p.drawEllipse(QPointF(100, 100), 50, 50);
               });
        // Square outer corners: a bevel would cut them.
        QTest::newRow("rectangle from opposite corners, mitred")
            << PaintInfo{PaintMode::rect, red, 4, {QPointF(150, 120), QPointF(30, 40)}, {}}
            << Draw([](QPainter& p) {
                   QPainterPath frame;
                   frame.addRect(QRectF(28, 38, 124, 84));
                   frame.addRect(QRectF(32, 42, 116, 76));
                   fill(p, frame);
               })
            << Draw([pen](QPainter& p) {
                   p.setPen(pen);
                   p.drawRect(QRectF(30, 40, 120, 120));
               });
        QTest::newRow("thick rectangle keeps its corners")
            << PaintInfo{PaintMode::rect, red, 16, {QPointF(40, 40), QPointF(200, 160)}, {}}
            << Draw([](QPainter& p) {
                   QPainterPath frame;
                   frame.addRect(QRectF(32, 32, 176, 136));
                   frame.addRect(QRectF(48, 48, 144, 104));
                   fill(p, frame);
               })
            << Draw([](QPainter& p) {
                   QPen bevelled(red, 16);
                   bevelled.setJoinStyle(Qt::BevelJoin);
                   p.setPen(bevelled);
                   p.drawRect(QRectF(40, 40, 160, 120));
               });
        // Width 15: a head 15 long and 20 wide with its tip on the end point; the shaft ends flat
        // on the tip, inside the head's outline.
        const auto arrow = [](QPointF from, QPointF tip, double width) {
            return Draw([=](QPainter& p) {
                const QPointF along = (tip - from) / std::hypot(tip.x() - from.x(), tip.y() - from.y());
                const QPointF across(-along.y(), along.x());
                const double k = width / 15.0;
                // Shaft, then head, one over the other as they are painted.
                QPainterPath shaft;
                shaft.addPolygon(band(from, tip, width));
                fill(p, shaft);
                QPainterPath head;
                head.addPolygon(mitredOutline(
                    {tip, tip - 15 * k * along + 10 * k * across, tip - 15 * k * along - 10 * k * across}, width));
                fill(p, head);
            });
        };
        const QPen arrowPen(red, 15);
        QTest::newRow("arrow head along the drag")
            << PaintInfo{PaintMode::arrow, red, 15, {QPointF(20, 100), QPointF(200, 100)}, {}}
            << arrow(QPointF(20, 100), QPointF(200, 100), 15) << Draw([arrowPen](QPainter& p) {
                   p.setPen(arrowPen);
                   p.drawLine(QPointF(20, 100), QPointF(200, 100));
               });
        QTest::newRow("arrow head turned with the drag")
            << PaintInfo{PaintMode::arrow, red, 15, {QPointF(30, 20), QPointF(170, 160)}, {}}
            << arrow(QPointF(30, 20), QPointF(170, 160), 15) << arrow(QPointF(170, 160), QPointF(30, 20), 15);
        // A square cap would stick out of the head beside its tip.
        QTest::newRow("thick arrow's shaft stays inside its head")
            << PaintInfo{PaintMode::arrow, red, 24, {QPointF(20, 100), QPointF(160, 100)}, {}}
            << arrow(QPointF(20, 100), QPointF(160, 100), 24) << Draw([](QPainter& p) {
                   QPen square(red, 24);
                   square.setCapStyle(Qt::SquareCap);
                   square.setJoinStyle(Qt::MiterJoin);
                   p.setPen(square);
                   p.drawLine(QPointF(20, 100), QPointF(160, 100));
                   QPainterPath head;
                   head.addPolygon(DrawImage::arrowHead(24).translated(160, 100));
                   head.closeSubpath();
                   p.drawPath(head);
               });
        QTest::newRow("one point is a round dot")
            << PaintInfo{PaintMode::freeStyle, red, 12, {QPointF(60, 60), std::nullopt}, {}}
            << Draw([](QPainter& p) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(red);
                   p.drawEllipse(QPointF(60, 60), 6, 6);
               })
            << Draw([](QPainter& p) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(red);
                   p.drawRect(QRectF(54, 54, 12, 12));
               });
        QPen round(red, 6);
        round.setCapStyle(Qt::RoundCap);
        QTest::newRow("separators split strokes")
            << PaintInfo{PaintMode::freeStyle,
                         red,
                         6,
                         {QPointF(20, 20), QPointF(80, 20), std::nullopt, QPointF(150, 150),
                          QPointF(200, 150), std::nullopt},
                         {}}
            << Draw([](QPainter& p) {
                   // Round ends: each stroke is a band with a disc at either end.
                   for (const auto& [from, to] : {std::pair{QPointF(20, 20), QPointF(80, 20)},
                                                  std::pair{QPointF(150, 150), QPointF(200, 150)}}) {
                       fill(p, roundLine(from, to, 6));
                       // Each stroke's last point, before its separator, is a dot as well.
                       QPainterPath dot;
                       dot.addEllipse(to, 3, 3);
                       fill(p, dot);
                   }
               })
            << Draw([round](QPainter& p) {
                   p.setPen(round);
                   p.drawPolyline(
                       QPolygonF({QPointF(20, 20), QPointF(80, 20), QPointF(150, 150), QPointF(200, 150)}));
               });
        QTest::newRow("free-hand corner is round")
            << PaintInfo{PaintMode::freeStyle,
                         red,
                         20,
                         {QPointF(40, 160), QPointF(120, 40), QPointF(200, 160), std::nullopt},
                         {}}
            << Draw([](QPainter& p) {
                   fill(p, roundLine(QPointF(40, 160), QPointF(120, 40), 20));
                   fill(p, roundLine(QPointF(120, 40), QPointF(200, 160), 20));
                   QPainterPath dot;
                   dot.addEllipse(QPointF(200, 160), 10, 10);
                   fill(p, dot);
               })
            << Draw([](QPainter& p) {
                   QPen square(red, 20);
                   square.setCapStyle(Qt::SquareCap);
                   square.setJoinStyle(Qt::MiterJoin);
                   p.setPen(square);
                   p.drawPolyline(QPolygonF({QPointF(40, 160), QPointF(120, 40), QPointF(200, 160)}));
               });
    }
    void shapesMatchHandDrawnReferences() {
        QFETCH(PaintInfo, entry);
        QFETCH(Draw, expected);
        QFETCH(Draw, wrong);
        const QImage image = rendered(entry);
        const int off = difference(image, reference(expected));
        QVERIFY2(off <= tolerance, qPrintable(QStringLiteral("differs from the reference by %1").arg(off)));
        QVERIFY2(difference(image, reference(wrong)) > 100, "the wrong drawing is not told apart");
    }

    void textBoxPosition() {
        QCOMPARE(DrawImage::textTopLeft(QSizeF(30, 12.4), QPointF(100, 100)), QPointF(85, 93.5));
        QCOMPARE(DrawImage::textTopLeft(QSizeF(30, 12.0), QPointF(100, 100)), QPointF(85, 94));
    }

    void textIsCentredOnItsAnchorOrThePicture_data() {
        QTest::addColumn<QList<std::optional<QPointF>>>("offsets");
        QTest::addColumn<QPointF>("centre");
        QTest::newRow("no position") << QList<std::optional<QPointF>>{} << QPointF(200, 150);
        QTest::newRow("dragged") << QList<std::optional<QPointF>>{QPointF(110, 80)} << QPointF(110, 80);
    }
    void textIsCentredOnItsAnchorOrThePicture() {
        QFETCH(QList<std::optional<QPointF>>, offsets);
        QFETCH(QPointF, centre);
        const PaintInfo entry{PaintMode::text, Qt::black, 4, offsets, QStringLiteral("HXH")};
        const QImage image = rendered(entry, QSize(400, 300));
        const QRect ink = inked(image);
        QVERIFY(!ink.isEmpty());
        // Glyphs sit inside their line box, so allow a few pixels either way.
        QVERIFY2(std::abs(QRectF(ink).center().x() - centre.x()) <= 3,
                 qPrintable(QString::number(QRectF(ink).center().x())));
        QVERIFY2(std::abs(QRectF(ink).center().y() - centre.y()) <= 8,
                 qPrintable(QString::number(QRectF(ink).center().y())));
        QVERIFY(ink.height() > 12); // 6 × width 4 = 24 pixels high letters
    }

    void longTextWrapsAtTheCanvasWidth() {
        const PaintInfo entry{
            PaintMode::text, Qt::black, 2, {}, QStringLiteral("word word word word word word word word")};
        const QRectF box = DrawImage::textBox(entry, QSizeF(120, 300));
        QVERIFY(box.width() <= 120);
        QVERIFY(box.height() > 2 * 12); // more than one line
        const QRect ink = inked(rendered(entry, QSize(120, 300)));
        QVERIFY(ink.left() >= 0 && ink.right() < 120);
    }

    // The composed image is kept between repaints and extended by appends; whatever edits come,
    // it must equal drawing everything afresh.
    void composedCacheEqualsDirectDrawing() {
        QImage picture(QSize(160, 120), QImage::Format_RGB32);
        picture.fill(QColor(30, 90, 140));
        Controller controller;
        DrawImage draw(picture, controller);
        // A frame as the view paints it (the shape being reshaped is drawn over the cache, here
        // the newest one, so in its own place) and the export's picture, both against drawing afresh.
        const auto check = [&] {
            QImage frame = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            {
                QPainter painter(&frame);
                draw.paint(painter);
            }
            const QImage direct = DrawImage::paintDirect(picture, controller.paintHistory());
            QCOMPARE(frame, direct);
            QCOMPARE(draw.finished(), direct);
        };
        check();
        controller.addPaintInfo({PaintMode::rect, red, 4, {QPointF(10, 10), QPointF(60, 50)}, {}});
        check();
        controller.addPaintInfo(
            {PaintMode::freeStyle, Qt::yellow, 6, {QPointF(5, 100), QPointF(150, 20), std::nullopt}, {}});
        controller.addPaintInfo({PaintMode::text, Qt::white, 3, {}, QStringLiteral("Ab")});
        check();
        controller.undo();
        check();
        controller.replacePaintInfo(0, {PaintMode::rect, red, 4, {QPointF(90, 60), QPointF(140, 110)}, {}});
        check();
        controller.beginLiveEdit(1);
        controller.setLiveEdit({PaintMode::freeStyle, Qt::green, 6, {QPointF(5, 5), std::nullopt}, {}});
        check();
        controller.cancelLiveEdit();
        check();
        // Reshaping an older entry: the export still has it below the newer ones.
        controller.beginLiveEdit(0);
        controller.setLiveEdit({PaintMode::rect, red, 4, {QPointF(0, 0), QPointF(150, 110)}, {}});
        QCOMPARE(draw.finished(), DrawImage::paintDirect(picture, controller.paintHistory()));
        controller.commitLiveEdit();
        check();
        controller.clear();
        check();
        QCOMPARE(draw.composed(), picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void previewShowsTheDragInProgressOnly() {
        Controller controller;
        controller.setMode(PaintMode::rect);
        DrawImage draw(blank(), controller);
        annotation::Gestures gestures(controller, QSizeF(240, 200));
        gestures.press({20, 20}, 3);
        gestures.move({100, 90});
        QImage during = blank();
        {
            QPainter painter(&during);
            draw.paint(painter);
        }
        const QImage expected = rendered({PaintMode::rect, red, 4, {QPointF(20, 20), QPointF(100, 90)}, {}});
        QVERIFY(difference(during, expected) <= tolerance);
        // With the corners of the finished shape, not the pen's defaults.
        const QImage mitred = reference([](QPainter& p) {
            QPainterPath frame;
            frame.addRect(QRectF(18, 18, 84, 74));
            frame.addRect(QRectF(22, 22, 76, 66));
            fill(p, frame);
        });
        QVERIFY(difference(during, mitred) <= tolerance);
        gestures.cancel();
        QImage after = blank();
        {
            QPainter painter(&after);
            draw.paint(painter);
        }
        QCOMPARE(after, blank());
    }
};

QTEST_MAIN(TestDrawImage)
#include "tst_draw_image.moc"
