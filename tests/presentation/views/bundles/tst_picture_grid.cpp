// The painted picture grid of the bundle window and the archive at volume: marks by pointer and
// keyboard over thousands of pictures, and pictures asked for only near the viewport.
#include "core/service_registry.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/common_widgets/tile_grid/tile_picture_requests.h"
#include "presentation/views/bundles/picture_grid_model.h"
#include "presentation/views/bundles/picture_grid_widget.h"
#include "presentation/views/bundles/picture_tile_delegate.h"
#include "presentation/views/bundles/picture_tile_roles.h"
#include "support/canned_pictures.h"
#include "support/fake_network_access_manager.h"
#include "support/tile_grid_probe.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using test_support::clickTile;

namespace {
QString pictureUrl(int n) { return QStringLiteral("http://pictures.test/v1/img/b/%1.jpg").arg(n); }

QList<PictureEntity> pictures(int count) {
    QList<PictureEntity> list;
    list.reserve(count);
    for (int n = 0; n < count; ++n) {
        PictureEntity picture;
        picture.name = QStringLiteral("%1.jpg").arg(n);
        picture.imageUrl = pictureUrl(n);
        list << picture;
    }
    return list;
}
} // namespace

class TestPictureGrid : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PictureGridWidget> grid;

    void show(PictureGridWidget::Mode mode, QList<PictureEntity> list) {
        grid = std::make_unique<PictureGridWidget>(mode);
        grid->setPictures(std::move(list));
        grid->resize(900, 600);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get(), 5000));
    }
    bool marked(int index) const { return grid->tileAt(index).data(PictureTileRoles::marked).toBool(); }

private Q_SLOTS:
    void cleanup() {
        grid.reset();
        ServiceRegistry::instance().reset();
    }

    // Ctrl-press marks one, Shift-press the range from the last pressed tile (keeping earlier
    // marks), a plain press opens; the marks come back in the order they were made.
    void pressesMarkRangesAndOpen() {
        show(PictureGridWidget::Mode::open, pictures(40));
        QSignalSpy opened(grid.get(), &PictureGridWidget::openRequested);
        QVERIFY(clickTile(grid.get(), grid->tileAt(7), {}, Qt::ControlModifier));
        QVERIFY(clickTile(grid.get(), grid->tileAt(3), {}, Qt::ShiftModifier));
        QVERIFY(clickTile(grid.get(), grid->tileAt(1), {}, Qt::ControlModifier));
        QVERIFY(clickTile(grid.get(), grid->tileAt(7), {}, Qt::ControlModifier)); // unmarked again
        QCOMPARE(grid->selection().names(), (QStringList{"3.jpg", "4.jpg", "5.jpg", "6.jpg", "1.jpg"}));
        QCOMPARE(opened.count(), 0);
        QList<PictureEntity> selected = grid->selectedPictures();
        QCOMPARE(selected.size(), 5);
        QCOMPARE(selected.first().name, QStringLiteral("3.jpg"));
        QCOMPARE(selected.last().name, QStringLiteral("1.jpg"));
        QVERIFY(clickTile(grid.get(), grid->tileAt(20)));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toInt(), 20);
        QVERIFY(grid->isOpening(grid->tileAt(20)));
    }

    // The keys on the grid: arrows move the current tile, Space marks it, Ctrl+A marks all,
    // Enter opens in the bundle window and marks in the archive, Delete asks only there.
    void theKeysMarkOpenAndAsk_data() {
        QTest::addColumn<bool>("archive");
        QTest::newRow("bundle window") << false;
        QTest::newRow("archive") << true;
    }
    void theKeysMarkOpenAndAsk() {
        QFETCH(bool, archive);
        show(archive ? PictureGridWidget::Mode::mark : PictureGridWidget::Mode::open, pictures(30));
        QSignalSpy opened(grid.get(), &PictureGridWidget::openRequested);
        QSignalSpy asked(grid.get(), &PictureGridWidget::archiveRequested);
        grid->focusFirstTile();
        QCOMPARE(grid->focusedIndex(), 0);
        QTest::keyClick(grid.get(), Qt::Key_Right);
        QCOMPARE(grid->focusedIndex(), 1);
        QTest::keyClick(grid.get(), Qt::Key_Space);
        QVERIFY(marked(1));
        QTest::keyClick(grid.get(), Qt::Key_Down);
        const int below = grid->focusedIndex();
        QCOMPARE(below, 1 + grid->gridLayout().columns());
        QTest::keyClick(grid.get(), Qt::Key_Return);
        QCOMPARE(opened.count(), archive ? 0 : 1);
        QCOMPARE(marked(below), archive);
        QTest::keyClick(grid.get(), Qt::Key_Delete);
        QCOMPARE(asked.count(), archive ? 0 : 1);
        QTest::keyClick(grid.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(grid->selection().size(), 30);
        QCOMPARE(grid->selection().names().first(), QStringLiteral("1.jpg"));
    }

    // The archive tag restores, the × asks to archive, the mark marks; a tile is a painting,
    // not a widget.
    void theControlsOnATileDoWhatTheyShow() {
        QList<PictureEntity> list = pictures(3);
        list[1].isTrashed = true;
        show(PictureGridWidget::Mode::open, list);
        QSignalSpy restore(grid.get(), &PictureGridWidget::restoreRequested);
        QSignalSpy asked(grid.get(), &PictureGridWidget::archiveRequested);
        const QModelIndex archived = grid->tileAt(1);
        QVERIFY(archived.data(PictureTileRoles::archived).toBool());
        QVERIFY(!archived.data(PictureTileRoles::mayArchive).toBool());
        const QList<PictureTag> tags = PictureTileDelegate::tagsOf(archived);
        QCOMPARE(tags.size(), 1);
        QVERIFY(clickTile(grid.get(), archived, PictureTileDelegate::tagRect(grid->visualRect(archived), tags.first())));
        QCOMPARE(restore.count(), 1);
        QCOMPARE(restore.first().first().toInt(), 1);
        const QModelIndex plain = grid->tileAt(2);
        QVERIFY(clickTile(grid.get(), plain, PictureTileDelegate::closeRect(grid->visualRect(plain))));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().toInt(), 2);
        QVERIFY(grid->findChildren<QWidget*>().size() < 10);
    }

    // A reload keeps the marks of the pictures still listed and drops the rest; the current
    // tile stays on its picture even when the pictures before it went.
    void aReloadKeepsMarksAndTheCurrentPicture() {
        show(PictureGridWidget::Mode::open, pictures(10));
        grid->toggle(2);
        grid->toggle(5);
        grid->setCurrentIndex(grid->tileAt(5));
        QSignalSpy changed(grid.get(), &PictureGridWidget::selectionChanged);
        QList<PictureEntity> fewer = pictures(10);
        fewer.removeAt(2);
        fewer.removeAt(0);
        grid->setPictures(fewer);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(grid->selection().names(), QStringList{"5.jpg"});
        QCOMPARE(grid->currentIndex().data(TileRoles::key).toString(), QStringLiteral("5.jpg"));
        QVERIFY(marked(3));
    }

    // Ten thousand pictures: only those on screen and a little beyond are asked for, and
    // scrolling far away asks for the new ones only; marking all of them is one step.
    void aBigBundleAsksOnlyForThePicturesNearTheViewport() {
        constexpr int kPictures = 10000;
        auto network = std::make_shared<FakeNetworkAccessManager>();
        const QByteArray bytes = test_support::jpegOf(QColor(120, 160, 200));
        for (int n = 0; n < kPictures; ++n)
            test_support::servePicture(*network, QUrl(pictureUrl(n)), bytes);
        auto loader = std::make_shared<AuthorizedImageLoader>(
            network, []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("token"); },
            2 * 1024 * 1024);
        loader->decodedCache().setBudget(8 * 1024 * 1024);
        ServiceRegistry::instance().registerInstance(loader);
        show(PictureGridWidget::Mode::open, pictures(kPictures));
        TilePictureRequests* requests = grid->pictureRequests();
        const auto settled = [requests] {
            return requests->queuedAddresses().isEmpty() && requests->activeAddresses().isEmpty();
        };
        QTest::qWait(20);
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
        const qsizetype near = grid->rowsNear(PictureGridWidget::lookAheadPixels).size();
        QVERIFY(near > 0 && near < 200);
        QVERIFY2(network->requests().size() <= near,
                 qPrintable(QStringLiteral("%1 requests for %2 tiles near").arg(network->requests().size()).arg(near)));
        for (int row : grid->visibleRows())
            QCOMPARE(requests->state(grid->tileAt(row)), TilePictureRequests::State::loaded);

        network->clearRequests();
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QTest::qWait(20);
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
        QVERIFY(network->requests().size() <= grid->rowsNear(PictureGridWidget::lookAheadPixels).size());
        // Only pictures of the last screens: nothing between the top and the end was asked for.
        for (const RecordedRequest& request : network->requests()) {
            const int number = request.url.path().section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt();
            QVERIFY2(number >= kPictures - 200, qPrintable(request.url.toString()));
        }
        QVERIFY(loader->decodedCache().bytes() <= loader->decodedCache().budget());

        grid->selectAll();
        QCOMPARE(grid->selection().size(), kPictures);
        QCOMPARE(grid->selectedPictures().size(), kPictures);
        QVERIFY(marked(kPictures - 1));
    }
};

QTEST_MAIN(TestPictureGrid)
#include "tst_picture_grid.moc"
