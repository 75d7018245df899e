#include "presentation/localization/localization.h"
#include "presentation/views/auth/auth_background_widget.h"
#include "presentation/views/auth/closing_animated_line.h"
#include "presentation/views/auth/eye_widget.h"
#include "presentation/views/auth/line_closing_painter.h"
#include "presentation/views/auth/line_starting_painter.h"
#include "presentation/views/auth/starting_animated_line.h"
#include "presentation/views/auth/switcher_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTest>

// The small controls of the sign-in page: the strike lines and the eye, the switcher, the ground.
class TestAuthControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Localization::instance().init(nullptr);
        Localization::instance().setLanguage(QStringLiteral("en"));
    }

    void strikeLineEndPoints_data() {
        QTest::addColumn<bool>("starting");
        QTest::addColumn<qreal>("progress");
        QTest::addColumn<QPointF>("end");
        // In a 27 × 27 square, from the bottom-left corner (0, 27).
        QTest::newRow("starting, full diagonal") << true << 1.0 << QPointF(27, 0);
        QTest::newRow("starting, half") << true << 0.5 << QPointF(13.5, 13.5);
        QTest::newRow("starting, gone") << true << 0.0 << QPointF(0, 27);
        QTest::newRow("closing, nothing yet") << false << 1.0 << QPointF(0, 27);
        QTest::newRow("closing, half") << false << 0.5 << QPointF(13.5, 13.5);
        QTest::newRow("closing, full diagonal") << false << 0.0 << QPointF(27, 0);
    }
    void strikeLineEndPoints() {
        QFETCH(bool, starting);
        QFETCH(qreal, progress);
        QFETCH(QPointF, end);
        const LineStartingPainter startingPainter;
        const LineClosingPainter closingPainter;
        const StrikeLinePainter& painter =
            starting ? static_cast<const StrikeLinePainter&>(startingPainter) : closingPainter;
        const QSizeF square(27, 27);
        QCOMPARE(StrikeLinePainter::startPoint(square), QPointF(0, 27));
        QCOMPARE(painter.endPoint(square, progress), end);
    }

    void strikeLinePaintsWhiteUnderGrey() {
        QImage image(27, 27, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        LineStartingPainter().paint(painter, QSizeF(27, 27), 1.0);
        painter.end();
        // On the diagonal: grey; 1.4 beside it, outside the grey but inside the white line: (nearly) white.
        QCOMPARE(image.pixelColor(13, 13).rgb(), QColor::fromRgba(0xFFA3A3A3).rgb());
        const QColor beside = image.pixelColor(13, 11);
        QVERIFY2(beside.alpha() > 240 && beside.red() > 0xE8, qPrintable(beside.name(QColor::HexArgb)));
        QCOMPARE(image.pixelColor(3, 3).alpha(), 0);
    }

    void eyeTapsFlipAndReport() {
        QList<bool> reported;
        EyeWidget eye([&reported](bool visible) { reported << visible; });
        eye.show();
        QVERIFY(QTest::qWaitForWindowExposed(&eye));
        QCOMPARE(eye.size(), QSize(27, 27));
        QCOMPARE(eye.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!eye.showsPassword());
        QVERIFY(qobject_cast<ClosingAnimatedLine*>(eye.line()));

        QTest::mouseClick(&eye, Qt::LeftButton);
        QVERIFY(eye.showsPassword());
        QVERIFY(qobject_cast<StartingAnimatedLine*>(eye.line()));
        QTest::mouseClick(&eye, Qt::LeftButton);
        QCOMPARE(reported, (QList<bool>{true, false}));
    }

    // Two quick taps: each line starts its animation from the beginning.
    void eyeAnimationsRestartOnEveryTap() {
        EyeWidget eye([](bool) {});
        eye.show();
        QVERIFY(QTest::qWaitForWindowExposed(&eye));
        QTRY_COMPARE_WITH_TIMEOUT(eye.line()->progress(), 0.0, 2000);

        QTest::mouseClick(&eye, Qt::LeftButton);
        QPointer<AnimatedLine> appearing = eye.line();
        QCOMPARE(appearing->progress(), 1.0);
        QVERIFY(appearing->isAnimating());
        QTest::mouseClick(&eye, Qt::LeftButton);
        QVERIFY(!appearing); // replaced at once
        QCOMPARE(eye.line()->progress(), 1.0);
        QVERIFY(eye.line()->isAnimating());
        QTRY_COMPARE_WITH_TIMEOUT(eye.line()->progress(), 0.0, 2000);
        QVERIFY(!eye.line()->isAnimating());
    }

    void switcherFlipsOnlyFromTheUncoveredLabel() {
        QList<bool> changes;
        SwitcherWidget switcher([&changes](bool isSignUp) { changes << isSignUp; });
        switcher.show();
        QVERIFY(QTest::qWaitForWindowExposed(&switcher));
        QCOMPARE(switcher.size(), QSize(272, 46));
        QCOMPARE(switcher.loginLabelRect().width() + switcher.signUpLabelRect().width() + 4, 272);

        QTest::mouseClick(&switcher, Qt::LeftButton, {}, switcher.loginLabelRect().center());
        QVERIFY(changes.isEmpty()); // the black pill covers it
        QTest::mouseClick(&switcher, Qt::LeftButton, {}, switcher.signUpLabelRect().center());
        QVERIFY(switcher.isSignUp());
        QTRY_COMPARE_WITH_TIMEOUT(switcher.pillX(), 136.0, 2000);
        QTest::mouseClick(&switcher, Qt::LeftButton, {}, switcher.signUpLabelRect().center());
        QTest::mouseClick(&switcher, Qt::LeftButton, {}, switcher.loginLabelRect().center());
        QVERIFY(!switcher.isSignUp());
        QTRY_COMPARE_WITH_TIMEOUT(switcher.pillX(), 0.0, 2000);
        QCOMPARE(changes, (QList<bool>{true, false}));
    }

    void backgroundPanelAndPicture() {
        auto* child = new QWidget;
        AuthBackgroundWidget ground(child);
        ground.resize(1000, 700);
        ground.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ground));
        QCOMPARE(ground.panelRect(), QRect(515, 0, 450, 665));
        QCOMPARE(child->geometry(), ground.panelRect());
        // The bottom corners meet in a half circle of the panel's half width.
        const QPainterPath panel = ground.panelPath();
        QVERIFY(panel.contains(QPointF(740, 664)));       // bottom centre
        QVERIFY(!panel.contains(QPointF(520, 660)));      // cut-away corner
        QVERIFY(panel.contains(QPointF(517, 665 - 226))); // full width above the curve
        QVERIFY(panel.contains(QPointF(517, 2)));
        // The picture fills the height on the left, clear of the panel.
        const QRect picture = ground.pictureRect();
        QCOMPARE(picture.topLeft(), QPoint(0, 0));
        QCOMPARE(picture.height(), 700);
        QVERIFY(picture.width() > 300);
        QVERIFY(picture.right() < ground.panelRect().left());
    }

    // The picture comes prepared for the sign-in height; any other height is drawn from the
    // source again, never the prepared picture stretched or cut off.
    void backgroundPictureFollowsTheHeight_data() {
        QTest::addColumn<int>("height");
        QTest::newRow("sign-in height") << 700;
        QTest::newRow("taller") << 900;
        QTest::newRow("shorter") << 520;
    }
    void backgroundPictureFollowsTheHeight() {
        QFETCH(int, height);
        AuthBackgroundWidget ground(new QWidget);
        ground.resize(1000, 700);
        ground.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ground));
        ground.grab(); // the first drawing, at the prepared size
        ground.resize(1000, height);
        const QRect picture = ground.pictureRect();
        QCOMPARE(picture.height(), height);
        const QImage drawn = ground.grab().toImage();
        // The helmet's plain yellow, left of its middle stripe, in the picture's proportions.
        const QColor helmet = drawn.pixelColor(qRound(picture.width() * 0.42), qRound(height * 0.27));
        QVERIFY2(helmet.red() > 200 && helmet.green() > 150 && helmet.blue() < 100,
                 qPrintable(helmet.name()));
    }
};

QTEST_MAIN(TestAuthControls)
#include "tst_auth_controls.moc"
