#include "presentation/common_widgets/authorized_image.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_utils/date_time_utils.h"
#include "presentation/utils/clipboard_picture.h"
#include "support/app_test_world.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/image_preview_page.h"
#include "presentation/views/bundles/picture_carousel.h"
#include "presentation/views/bundles/picture_info_panel.h"
#include "presentation/views/bundles/preview_hover_control.h"
#include "presentation/views/bundles/preview_picture_view.h"
#include "presentation/views/bundles/preview_top_bar.h"
#include "presentation/views/bundles/turning_icon_button.h"
#include "support/fake_bundle_repository.h"
#include "support/fake_network_access_manager.h"
#include "support/retranslation_check.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>

using app_test::World;

namespace {
const QString bundleName = QStringLiteral("Pumpe Nord");

std::optional<bool> flag(int value) {
    return value < 0 ? std::nullopt : std::optional<bool>(value != 0);
}

// Flags as -1 (absent), 0 (false) or 1 (true).
PictureEntity picture(const QString& name, int broke = -1, int isSolved = -1, int isTrashed = -1) {
    PictureEntity entity;
    entity.name = name;
    entity.imageUrl = QStringLiteral("https://pictures.invalid/") + (name.isEmpty() ? QStringLiteral("x") : name);
    entity.broke = flag(broke);
    entity.isSolved = flag(isSolved);
    entity.isTrashed = flag(isTrashed);
    return entity;
}

QList<PictureEntity> plainPictures(int count) {
    QList<PictureEntity> pictures;
    for (int i = 0; i < count; ++i)
        pictures << picture(QStringLiteral("p%1.jpg").arg(i));
    return pictures;
}

QByteArray pngBytes() {
    QImage image(QSize(40, 30), QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Lets the pointer rest on a control so that its pop-up unfolds.
void hover(PreviewHoverControl* control) {
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(control->anchor(), &enter);
}
} // namespace

class TestImagePreviewPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<World> env;
    std::shared_ptr<FakeBundleRepository> repo;
    std::unique_ptr<BundleController> bundles;
    std::shared_ptr<FakeNetworkAccessManager> pictureServer;
    QPointer<ImagePreviewPage> page;
    int allSolvedRuns = 0;

    // The preview as the bundle window opens it, in a window over the test window.
    void open(QList<PictureEntity> pictures, int position) {
        bundles->bundleImages.update([&](auto& stored) { stored.insert(bundleName, pictures); });
        page = new ImagePreviewPage(*bundles, std::move(pictures), position, BundleType::reports, bundleName,
                                    [this] { ++allSolvedRuns; });
        AppDialogs::openWindowPopUp(page, {.contentPadding = 0});
        env->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(env->window.get(), 5000));
        QTRY_VERIFY_WITH_TIMEOUT(page->isVisible(), 5000);
    }
    bool previewOpen() const { return page && !AppDialogs::openDialogs().isEmpty(); }
    PreviewTopBar* bar() const { return page->topBar(); }
    PreviewPictureView* view() const { return page->carousel()->currentView(); }
    bool settled() const { return !page->carousel()->isSliding(); }
    static void press(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }

private Q_SLOTS:
    void init() {
        env = std::make_unique<World>();
        ServiceRegistry::instance().reset();
        repo = FakeBundleRepository::install(ServiceRegistry::instance());
        // Pictures come from a fake server, for a signed-in session.
        pictureServer = std::make_shared<FakeNetworkAccessManager>();
        AuthorizedImageLoader::TokenSource token = []() -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("token-1");
        };
        ServiceRegistry::instance().registerInstance(std::make_shared<AuthorizedImageLoader>(pictureServer, token));
        bundles = std::make_unique<BundleController>(ServiceRegistry::instance());
        allSolvedRuns = 0;
    }
    void cleanup() {
        for (DialogRoute* dialog : AppDialogs::openDialogs())
            dialog->finish();
        QTRY_VERIFY(!page);
        env.reset();
        bundles.reset();
        repo.reset();
        ServiceRegistry::instance().reset();
        pictureServer.reset();
    }

    void arrowsHideAtTheEnds_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("first of three") << 3 << 0 << false << true;
        QTest::newRow("middle") << 3 << 1 << true << true;
        QTest::newRow("last") << 3 << 2 << true << false;
        QTest::newRow("the only picture") << 1 << 0 << false << false;
    }
    void arrowsHideAtTheEnds() {
        QFETCH(int, count);
        QFETCH(int, position);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        open(plainPictures(count), position);
        QCOMPARE(page->currentPosition(), position);
        QCOMPARE(page->previousArrow()->isVisible(), previous);
        QCOMPARE(page->nextArrow()->isVisible(), next);
        // A hidden arrow does not page, nor does a key past the end: no wrapping around.
        page->previousArrow()->click();
        QCOMPARE(page->currentPosition(), previous ? position - 1 : position);
        page->carousel()->showPage(position, false);
        page->nextArrow()->click();
        QCOMPARE(page->currentPosition(), next ? position + 1 : position);
    }

    void arrowsFadeWhenAnEndIsReached() {
        open(plainPictures(2), 0);
        page->nextArrow()->click();
        QCOMPARE(page->currentPosition(), 1);
        // Not clickable from the moment it starts to fade, gone once the fade is over.
        QVERIFY(!page->offersNext());
        QVERIFY(!page->nextArrow()->isEnabled());
        QVERIFY(page->offersPrevious());
        QTRY_VERIFY_WITH_TIMEOUT(!page->nextArrow()->isVisible(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(page->previousArrow()->isVisible() && page->previousArrow()->isEnabled(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 2000);
        QCOMPARE(view()->picture().name, QStringLiteral("p1.jpg"));
        QCOMPARE(view()->geometry(), page->carousel()->rect());
    }

    void rotationComesRoundAndStaysWhilePaging() {
        open(plainPictures(3), 0);
        for (int press = 1; press <= 4; ++press) {
            page->rotateButton()->click();
            QCOMPARE(page->quarterTurns(), press % 4);
            QCOMPARE(view()->quarterTurns(), press % 4);
            // The button's own icon turns a third of a turn a press.
            QCOMPARE(page->rotateButton()->angle(), 120.0 * press);
        }
        page->rotate();
        press(Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 2000);
        QCOMPARE(page->currentPosition(), 1);
        QCOMPARE(view()->quarterTurns(), 1);
        // Pages made later, far from the first, turn the same way.
        press(Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 2000);
        QCOMPARE(view()->quarterTurns(), 1);
    }

    void onlyTheCurrentPageAndItsNeighboursExist() {
        open(plainPictures(200), 100);
        QCOMPARE(page->carousel()->livePages(), (QList<int>{99, 100, 101}));
        press(Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 2000);
        QCOMPARE(page->carousel()->livePages(), (QList<int>{100, 101, 102}));
        QTRY_COMPARE_WITH_TIMEOUT(page->findChildren<AuthorizedImage*>().size(), qsizetype(3), 2000);
        for (AuthorizedImage* image : page->findChildren<AuthorizedImage*>())
            QCOMPARE(image->quality(), ImageQuality::high);
    }

    void controlsFollowThePicture_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("broke");
        QTest::addColumn<int>("isSolved");
        QTest::addColumn<int>("isTrashed");
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("solve");
        QTest::addColumn<bool>("brokenTag");
        QTest::addColumn<bool>("solvedTag");
        QTest::newRow("plain: nothing") << "a" << 0 << -1 << -1 << false << false << false << false;
        QTest::newRow("broken, unsolved") << "a" << 1 << 0 << 0 << false << true << true << false;
        QTest::newRow("broken, solved") << "a" << 1 << 1 << 0 << false << false << false << true;
        QTest::newRow("broken, solved flag absent") << "a" << 1 << -1 << -1 << false << false << true << false;
        QTest::newRow("not broken, solved false") << "a" << 0 << 0 << -1 << false << true << false << false;
        QTest::newRow("archived") << "a" << -1 << -1 << 1 << true << false << false << false;
        QTest::newRow("archived broken") << "a" << 1 << 0 << 1 << true << true << true << false;
        QTest::newRow("no name: no actions") << "" << 1 << 0 << 1 << false << false << true << false;
    }
    void controlsFollowThePicture() {
        QFETCH(QString, name);
        QFETCH(int, broke);
        QFETCH(int, isSolved);
        QFETCH(int, isTrashed);
        QFETCH(bool, restore);
        QFETCH(bool, solve);
        QFETCH(bool, brokenTag);
        QFETCH(bool, solvedTag);
        // Paged to from a plain picture, so the controls fade in.
        open({picture(QStringLiteral("plain")), picture(name, broke, isSolved, isTrashed)}, 0);
        press(Qt::Key_Right);
        QCOMPARE(bar()->offers(bar()->restoreControl()), restore);
        QCOMPARE(bar()->offers(bar()->solveControl()), solve);
        QCOMPARE(bar()->offers(bar()->brokenTag()), brokenTag);
        QCOMPARE(bar()->offers(bar()->solvedTag()), solvedTag);
        QTRY_COMPARE_WITH_TIMEOUT(bar()->restoreControl()->isVisible(), restore, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(bar()->solveControl()->isVisible(), solve, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(bar()->brokenTag()->isVisible(), brokenTag, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(bar()->solvedTag()->isVisible(), solvedTag, 2000);
        QVERIFY(bar()->infoControl()->isVisible());

        // Where a hidden control would be, pressing does nothing.
        if (!restore)
            QTest::mouseClick(bar()->restoreControl()->anchor(), Qt::LeftButton);
        if (!solve)
            QTest::mouseClick(bar()->solveControl()->anchor(), Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(previewOpen());
        QVERIFY(repo->calls.filter(QStringLiteral("solveBundlePicture")).isEmpty());
        QVERIFY(repo->calls.filter(QStringLiteral("restoreTrashedBundlePictures")).isEmpty());
    }

    void infoPanelShowsDateAndEmployee() {
        PictureEntity dated = picture(QStringLiteral("a"));
        dated.createdAt = QDateTime(QDate(2024, 3, 5), QTime(9, 41));
        dated.username = QStringLiteral("Ana Kovač");
        open({dated, picture(QStringLiteral("b"))}, 0);
        PictureInfoPanel* panel = bar()->infoPanel();
        QCOMPARE(panel->dateTitle()->text(), QStringLiteral("Date:"));
        QCOMPARE(panel->dateValue()->text(), DateTimeUtils::formatDateTimeUI(*dated.createdAt));
        QCOMPARE(panel->employeeTitle()->text(), QStringLiteral("Employee:"));
        QCOMPARE(panel->employeeValue()->text(), QStringLiteral("Ana Kovač"));
        press(Qt::Key_Right);
        QCOMPARE(panel->dateValue()->text(), QString());
        QCOMPARE(panel->employeeValue()->text(), QString());
        QCOMPARE(panel->width(), PictureInfoPanel::panelWidth);
    }

    void solvingClosesAndTellsWhenAllAreSolved_data() {
        QTest::addColumn<bool>("othersBroken");
        QTest::addColumn<int>("allSolved");
        QTest::newRow("the last broken picture") << false << 1;
        QTest::newRow("another broken one remains") << true << 0;
    }
    void solvingClosesAndTellsWhenAllAreSolved() {
        QFETCH(bool, othersBroken);
        QFETCH(int, allSolved);
        // What the server holds once the picture is solved.
        repo->pictures.insert(bundleName, {picture(QStringLiteral("a"), 1, 1), picture(QStringLiteral("b"), 1, othersBroken ? 0 : 1),
                                           picture(QStringLiteral("c"), 0)});
        open({picture(QStringLiteral("a"), 1, 0), picture(QStringLiteral("b"), 1, othersBroken ? 0 : 1),
              picture(QStringLiteral("c"), 0)},
             0);
        const qsizetype listLoads = repo->listFilters.size();
        bar()->solveControl()->anchor()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!previewOpen(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(repo->listFilters.size() > listLoads, 5000);
        QVERIFY(repo->calls.contains(QStringLiteral("solveBundlePicture Pumpe Nord a")));
        QVERIFY(repo->calls.contains(QStringLiteral("getBundlePictures Pumpe Nord false")));
        QCOMPARE(allSolvedRuns, allSolved);
        // The bundle list reloads with its conditions in force.
        QCOMPARE(repo->listFilters.last(), bundles->params());
    }

    void aFailedSolveKeepsThePreviewAndSaysSo() {
        repo->failing << QStringLiteral("solveBundlePicture");
        open({picture(QStringLiteral("a"), 1, 0)}, 0);
        bar()->solveButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate("something_went_wrong"), 5000);
        QVERIFY(page);
        QCOMPARE(AppDialogs::openDialogs().size(), 2);
        QVERIFY(bar()->offers(bar()->solveControl()));
        QCOMPARE(allSolvedRuns, 0);
        QVERIFY(repo->calls.filter(QStringLiteral("getBundlePictures")).isEmpty());
    }

    void restoringClosesThePreview_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("restored") << false;
        QTest::newRow("refused") << true;
    }
    void restoringClosesThePreview() {
        QFETCH(bool, fails);
        if (fails)
            repo->failing << QStringLiteral("restoreTrashedBundlePictures");
        open({picture(QStringLiteral("a"), -1, -1, 1)}, 0);
        bar()->restoreButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page, 5000);
        QVERIFY(repo->calls.contains(QStringLiteral("restoreTrashedBundlePictures Pumpe Nord a")));
        if (fails) {
            QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate("something_went_wrong"), 5000);
            QVERIFY(repo->calls.filter(QStringLiteral("getBundlePictures")).isEmpty());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(repo->calls.contains(QStringLiteral("getBundlePictures Pumpe Nord false")), 5000);
            QVERIFY(AppDialogs::openDialogs().isEmpty());
        }
    }

    void closingWhileTheServerAnswersIsSafe_data() {
        QTest::addColumn<bool>("solving");
        QTest::newRow("solve") << true;
        QTest::newRow("restore") << false;
    }
    void closingWhileTheServerAnswersIsSafe() {
        QFETCH(bool, solving);
        repo->pictures.insert(bundleName, {picture(QStringLiteral("a"), 1, 1)});
        open({picture(QStringLiteral("a"), 1, 0, 1)}, 0);
        repo->gate.shut();
        solving ? bar()->solveButton()->click() : bar()->restoreButton()->click();
        press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!page, 5000);
        repo->gate.open();
        // The bundle window still learns of the outcome.
        QTRY_VERIFY_WITH_TIMEOUT(repo->calls.contains(QStringLiteral("getBundlePictures Pumpe Nord false")), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(allSolvedRuns, solving ? 1 : 0, 5000);
        QVERIFY(AppDialogs::openDialogs().isEmpty());
    }

    void theKeyboardDrivesThePreview() {
        open(plainPictures(3), 0);
        // The preview has the keys from the start.
        QVERIFY(page->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == page);
        press(Qt::Key_Right);
        QCOMPARE(page->currentPosition(), 1);
        press(Qt::Key_Left);
        QCOMPARE(page->currentPosition(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 2000);
        press(Qt::Key_Plus);
        QCOMPARE(view()->zoom(), PreviewPictureView::zoomStep);
        press(Qt::Key_Minus);
        QCOMPARE(view()->zoom(), 1.0);
        press(Qt::Key_R);
        QCOMPARE(page->quarterTurns(), 1);
        // The keys keep paging while a button has the focus.
        page->rotateButton()->setFocus();
        press(Qt::Key_Right);
        QCOMPARE(page->currentPosition(), 1);
        press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!page, 5000);
    }

    void copyingTakesTheCurrentPicture() {
        pictureServer->addReply("GET", QStringLiteral("/b.jpg"), CannedReply::bytes(200, pngBytes()));
        open({picture(QStringLiteral("a.jpg")), picture(QStringLiteral("b.jpg"))}, 0);
        press(Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 2000);
        // The page's own picture, turned, comes from the same server.
        page->rotate();
        QTRY_COMPARE_WITH_TIMEOUT(view()->image()->state(), AuthorizedImage::State::loaded, 5000);
        QVERIFY(!view()->grab().isNull());
        press(Qt::Key_C, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(ClipboardPicture::lastFile().endsWith(QStringLiteral("/b.jpg")), 5000);
        QVERIFY(previewOpen());
    }

    void zoomStaysBetweenHalfAndFiveTimes() {
        open(plainPictures(1), 0);
        for (int i = 0; i < 20; ++i)
            press(Qt::Key_Plus);
        QCOMPARE(view()->zoom(), PreviewPictureView::maxZoom);
        // While zoomed the picture moves, but never past the box's edge.
        const QRect box = view()->pictureBox();
        QVERIFY(!box.isEmpty());
        QTest::mousePress(view(), Qt::LeftButton, {}, box.center());
        QTest::mouseMove(view(), box.center() + QPoint(40, -30));
        QTest::mouseRelease(view(), Qt::LeftButton, {}, box.center() + QPoint(40, -30));
        QCOMPARE(view()->pan(), QPointF(40, -30));
        const qreal room = box.width() * (PreviewPictureView::maxZoom - 1) / 2;
        QTest::mousePress(view(), Qt::LeftButton, {}, box.topLeft() + QPoint(1, 1));
        QTest::mouseMove(view(), box.bottomRight());
        QTest::mouseMove(view(), box.bottomRight() + QPoint(5000, 5000));
        QTest::mouseRelease(view(), Qt::LeftButton, {}, box.bottomRight());
        QCOMPARE(view()->pan(), QPointF(room, room));

        for (int i = 0; i < 30; ++i)
            press(Qt::Key_Minus);
        QCOMPARE(view()->zoom(), PreviewPictureView::minZoom);
        QCOMPARE(view()->pan(), QPointF());
        view()->setZoom(100);
        QCOMPARE(view()->zoom(), PreviewPictureView::maxZoom);
    }

    void everyTextRetranslates() {
        PictureEntity broken = picture(QStringLiteral("a"), 1, 0);
        broken.username = QStringLiteral("Ana");
        open({broken}, 0);
        hover(bar()->infoControl());
        hover(bar()->solveControl());
        hover(bar()->brokenTag());
        QTRY_VERIFY_WITH_TIMEOUT(bar()->infoPanel()->isVisible() && bar()->solveButton()->isVisible(), 2000);
        ZELMO_VERIFY_RETRANSLATED(env->window.get(), "de");
        QCOMPARE(bar()->solveButton()->label(), translate("solve_picture"));
        ZELMO_VERIFY_RETRANSLATED(env->window.get(), "hr");
    }
};

QTEST_MAIN(TestImagePreviewPage)
#include "tst_image_preview_page.moc"
