#include "core/service_registry.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/common_widgets/tile_grid/tile_picture_requests.h"
#include "presentation/views/bundles/day_grouped_folder_list.h"
#include "models/modules/bundle/bundle_entity.h"
#include "presentation/utils/infinite_pagination_base.h"
#include "presentation/views/bundles/bundle_tag.h"
#include "presentation/views/bundles/day_grouped_folder_model.h"
#include "presentation/views/bundles/folder_tile_delegate.h"
#include "presentation/views/bundles/folder_tile_roles.h"
#include "support/canned_pictures.h"
#include "support/fake_network_access_manager.h"
#include "support/tile_grid_probe.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(QList<BundleTag>)

using test_support::clickTile;
using test_support::tileOfKey;

namespace {
struct Folder {
    QString key;
    QString name;
    QDateTime time;
    QString picture;
};

// Folders kept in a plain list, as a screen's loader keeps them.
class ListedFolders : public DayGroupedFolderModel {
public:
    QList<Folder> folders;
    mutable qint64 keyReads = 0;

protected:
    qsizetype itemCount() const override { return folders.size(); }
    QDateTime itemTime(qsizetype item) const override { return folders.at(item).time; }
    QString itemKey(qsizetype item) const override {
        ++keyReads;
        return folders.at(item).key;
    }
    QString itemName(qsizetype item) const override { return folders.at(item).name; }
    QString itemPicture(qsizetype item) const override { return folders.at(item).picture; }
    QString leadingText() const override { return QStringLiteral("New"); }
};

// A folder grid without a page loader: what it opens and is asked to delete is counted.
class CountingGrid : public DayGroupedFolderList {
public:
    explicit CountingGrid(ListedFolders* folders) : m_folders(folders) {
        folders->setParent(this);
        showModel(folders);
        rebuild();
    }
    QList<int> opened;
    QList<int> deleteAsked;
    bool mayDelete = true;
    void showPages(InfinitePaginationBase& loader) { showLoader(loader); }

protected:
    bool hasItems() const override { return !m_folders->folders.isEmpty(); }
    bool isSearching() const override { return false; }
    QString searchText() const override { return {}; }
    void syncModel() override { m_folders->setMayDelete(mayDelete); }
    void openItem(int item) override { opened << item; }
    void askToDeleteItem(int item) override { deleteAsked << item; }

private:
    ListedFolders* m_folders;
};

// Pages of `total` folders an hour apart, each answered on the next turn of the event loop.
class MadePages : public InfinitePaginationBase {
public:
    MadePages(ListedFolders* folders, int total) : InfinitePaginationBase(50, nullptr), m_folders(folders), m_total(total) {}

protected:
    void requestPage(InfinitePaginationParams page, quint64 generation) override {
        QTimer::singleShot(0, this, [this, page, generation] {
            if (!isCurrent(generation))
                return;
            const int first = (page.currentPage - 1) * page.perPage;
            const int last = std::min(first + page.perPage, m_total);
            for (int n = first; n < last; ++n)
                m_folders->folders << Folder{QString::number(n), QStringLiteral("Folder %1").arg(n),
                                             m_start.addSecs(-qint64(n) * 3600), QString()};
            pageArrived(std::max(last - first, 0));
        });
    }
    void clearItems() override { m_folders->folders.clear(); }

private:
    ListedFolders* m_folders;
    int m_total;
    QDateTime m_start = QDateTime::currentDateTime();
};

BundleEntity bundleWith(bool hasBroken, bool isSolved, bool hasTrashed) {
    BundleEntity bundle;
    bundle.name = QStringLiteral("b");
    bundle.hasBroken = hasBroken;
    bundle.isSolved = isSolved;
    bundle.hasTrashed = hasTrashed;
    return bundle;
}

QString pictureUrl(int n) { return QStringLiteral("http://pictures.test/v1/img/%1.jpg").arg(n); }

} // namespace

// The painted folder grid: pointer and keyboard on the tiles, and pictures that live only near
// the viewport.
class TestFolderTileGrid : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<CountingGrid> grid;
    ListedFolders* folders = nullptr;

    void show(int count, bool withPictures = false) {
        folders = new ListedFolders;
        const QDateTime now = QDateTime::currentDateTime();
        for (int n = 0; n < count; ++n)
            folders->folders << Folder{QString::number(n), QStringLiteral("Folder %1").arg(n),
                                       now.addSecs(-qint64(n) * 3600), withPictures ? pictureUrl(n) : QString()};
        grid = std::make_unique<CountingGrid>(folders);
        grid->resize(1000, 700);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get(), 5000));
    }

private Q_SLOTS:
    void cleanup() {
        grid.reset();
        ServiceRegistry::instance().reset();
    }

    // A refresh deep in the list goes back to the same tile, and seeking it reads each reloaded
    // page once (reading every loaded row again for each page made a refresh at the end of a
    // long list take minutes).
    void aRefreshFindsThePlaceReadingEachPageOnce() {
        constexpr int total = 2000;
        folders = new ListedFolders;
        grid = std::make_unique<CountingGrid>(folders);
        MadePages pages(folders, total);
        grid->showPages(pages);
        grid->resize(1000, 700);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get(), 5000));
        for (int turn = 0; turn < 100 && !pages.isLastPage(); ++turn) {
            QTRY_VERIFY_WITH_TIMEOUT(!pages.isLoading.get(), 5000);
            pages.loadNextPage();
        }
        QTRY_VERIFY_WITH_TIMEOUT(pages.isLastPage() && !pages.isLoading.get(), 5000);
        QCOMPARE(folders->folders.size(), qsizetype(total));
        const QModelIndex last = tileOfKey(grid.get(), QString::number(total - 1));
        grid->setFocus();
        grid->setCurrentIndex(last);
        grid->scrollTo(last);
        const int scrolled = grid->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);

        folders->keyReads = 0;
        pages.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(pages.isLastPage() && !pages.isLoading.get(), 10000);
        QCOMPARE(grid->currentIndex().data(TileRoles::key).toString(), QString::number(total - 1));
        QCOMPARE(grid->verticalScrollBar()->value(), scrolled);
        // Two keys sought, each row read about once for them.
        QVERIFY2(folders->keyReads < 6 * total, qPrintable(QString::number(folders->keyReads)));
    }

    // The primary button opens; the × asks to delete only where deleting is allowed; the other
    // button does nothing; presses while the tile shows it is opening open nothing more, and
    // once the ring is gone a press opens again.
    void pressesOpenOnceAndTheCrossAsksByPermission_data() {
        QTest::addColumn<bool>("mayDelete");
        QTest::newRow("may delete") << true;
        QTest::newRow("may not delete") << false;
    }
    void pressesOpenOnceAndTheCrossAsksByPermission() {
        QFETCH(bool, mayDelete);
        show(3);
        grid->mayDelete = mayDelete;
        grid->rebuild();
        const QModelIndex tile = tileOfKey(grid.get(), QStringLiteral("1"));
        const QRect rect = grid->visualRect(tile);
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, rect.center());
        QVERIFY(grid->opened.isEmpty());
        QVERIFY(!grid->isOpening(tile));

        QVERIFY(clickTile(grid.get(), tile, FolderTileDelegate::closeRect(rect)));
        QCOMPARE(grid->deleteAsked, mayDelete ? QList<int>{1} : QList<int>{});
        // Without the ×, its spot is the tile's own and opens it.
        QCOMPARE(grid->opened, mayDelete ? QList<int>{} : QList<int>{1});
        grid->opened.clear();
        QTest::qWait(DayGroupedFolderList::openingMillis + 100);

        for (int i = 0; i < 3; ++i)
            QVERIFY(clickTile(grid.get(), tile, FolderTileDelegate::folderRect(rect)));
        QCOMPARE(grid->opened, QList<int>{1});
        QVERIFY(grid->isOpening(tile));
        QTRY_VERIFY_WITH_TIMEOUT(!grid->isOpening(tile), DayGroupedFolderList::openingMillis + 2000);
        QVERIFY(clickTile(grid.get(), tile, FolderTileDelegate::folderRect(rect)));
        QCOMPARE(grid->opened, (QList<int>{1, 1}));
    }

    // Delete from the keyboard asks only where the tile may be deleted.
    void theDeleteKeyAsksByPermission() {
        show(2);
        grid->mayDelete = false;
        grid->rebuild();
        grid->setFocus();
        grid->setCurrentIndex(tileOfKey(grid.get(), QStringLiteral("0")));
        QTest::keyClick(grid.get(), Qt::Key_Delete);
        QVERIFY(grid->deleteAsked.isEmpty());
        grid->mayDelete = true;
        grid->rebuild();
        QTest::keyClick(grid.get(), Qt::Key_Delete);
        QCOMPARE(grid->deleteAsked, QList<int>{0});
    }

    // The state tags sit over the folder's top right, side by side, each its own spot for the
    // pointer; the text a tag unfolds ends at the tag's right edge.
    void tagsNeverOverlap_data() {
        QTest::addColumn<BundleEntity>("bundle");
        QTest::addColumn<bool>("superAdmin");
        QTest::addColumn<QList<BundleTag>>("tags");

        using K = BundleTag::Kind;
        QTest::newRow("plain") << bundleWith(false, false, false) << true << QList<BundleTag>{};
        QTest::newRow("broken") << bundleWith(true, false, false) << true << QList<BundleTag>{{K::broken, 10}};
        QTest::newRow("solved and broken: green only")
            << bundleWith(true, true, false) << true << QList<BundleTag>{{K::solved, 10}};
        QTest::newRow("solved without broken pictures: none")
            << bundleWith(false, true, false) << true << QList<BundleTag>{};
        QTest::newRow("archived, supervisor") << bundleWith(false, false, true) << true
                                              << QList<BundleTag>{{K::deleted, 10}};
        QTest::newRow("archived, admin") << bundleWith(false, false, true) << false << QList<BundleTag>{};
        QTest::newRow("broken and archived") << bundleWith(true, false, true) << true
                                             << QList<BundleTag>{{K::broken, 10}, {K::deleted, 50}};
        QTest::newRow("solved and archived") << bundleWith(true, true, true) << true
                                             << QList<BundleTag>{{K::solved, 10}, {K::deleted, 50}};
        QTest::newRow("broken and archived, admin")
            << bundleWith(true, false, true) << false << QList<BundleTag>{{K::broken, 10}};
    }
    void tagsNeverOverlap() {
        QFETCH(BundleEntity, bundle);
        QFETCH(bool, superAdmin);
        QFETCH(QList<BundleTag>, tags);
        QCOMPARE(BundleTag::of(bundle, superAdmin), tags);

        const QRect tile(30, 40, FolderTileDelegate::tileWidth, FolderTileDelegate::tileHeight);
        const QRect folder = FolderTileDelegate::folderRect(tile);
        for (qsizetype i = 0; i < tags.size(); ++i) {
            const QRect place = FolderTileDelegate::tagRect(tile, tags[i]);
            QCOMPARE(place.top(), folder.top() + BundleTag::top);
            QCOMPARE(folder.right() - place.right(), tags[i].right);
            QVERIFY(folder.contains(place));
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY2(!place.intersects(FolderTileDelegate::tagRect(tile, tags[j])), "two tags overlap");
            const QRect pill = FolderTileDelegate::pillRect(tile, tags[i]);
            QCOMPARE(pill.right(), place.right());
            QVERIFY(pill.width() > place.width());
        }
    }

    // A name is painted as text: markup in it is escaped, a search match is bold.
    void namesAreTextWithTheMatchesBold_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("html");
        QTest::newRow("no search") << "Hall 3" << "" << "Hall 3";
        QTest::newRow("a match") << "Hall 3" << "ALL" << "H<span style=\"font-weight:700\">all</span> 3";
        QTest::newRow("markup") << "<b>x</b>" << "" << "&lt;b&gt;x&lt;/b&gt;";
        QTest::newRow("no match") << "Hall 3" << "zz" << "Hall 3";
    }
    void namesAreTextWithTheMatchesBold() {
        QFETCH(QString, name);
        QFETCH(QString, search);
        QFETCH(QString, html);
        QCOMPARE(FolderTileDelegate::nameHtml(FolderTileDelegate::namePieces(name, search)), html);
    }

    // An item far from the viewport holds nothing: no widget, no decoded picture, no fetched
    // bytes; the pictures on screen are there, each fetched once.
    void anItemScrolledFarAwayHoldsNoPictureAndNoBytes() {
        constexpr int kFolders = 600;
        auto network = std::make_shared<FakeNetworkAccessManager>();
        for (int n = 0; n < kFolders; ++n)
            test_support::servePicture(*network, QUrl(pictureUrl(n)),
                                       test_support::jpegOf(QColor::fromHsv((n * 37) % 360, 160, 200)));
        // Room for a few screens of pictures, not for all of them.
        auto loader = std::make_shared<AuthorizedImageLoader>(
            network, []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("token"); },
            512 * 1024);
        loader->decodedCache().setBudget(6 * 1024 * 1024);
        ServiceRegistry::instance().registerInstance(loader);
        show(kFolders, true);
        TilePictureRequests* pictures = grid->pictures();
        const auto settled = [pictures] {
            return pictures->queuedAddresses().isEmpty() && pictures->activeAddresses().isEmpty();
        };
        QTest::qWait(20);
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
        const QModelIndex first = tileOfKey(grid.get(), QStringLiteral("0"));
        QCOMPARE(pictures->state(first), TilePictureRequests::State::loaded);
        QVERIFY(!pictures->picture(first).isNull());
        const QString firstAddress = AuthorizedImageLoader::addressOf(pictureUrl(0), ImageQuality::high);
        QVERIFY(loader->isCached(firstAddress));

        // Down to the end a screen at a time, as a user scrolls.
        QScrollBar* bar = grid->verticalScrollBar();
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + grid->viewport()->height());
            // The new rows are asked for once the scroll has been painted.
            QTest::qWait(20);
            QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
        }
        QVERIFY(!grid->visibleRows().contains(first.row()));
        QCOMPARE(pictures->state(first), TilePictureRequests::State::loading); // would be asked again
        QVERIFY(!loader->isCached(firstAddress));
        QVERIFY(!pictures->queuedAddresses().contains(firstAddress));
        QVERIFY(loader->decodedCache().bytes() <= loader->decodedCache().budget());
        QVERIFY(loader->cachedBytes() <= loader->cacheBudget());
        // No tile is a widget: the grid's children are its scroll bars, placeholders and the like.
        QVERIFY(grid->findChildren<QWidget*>().size() < 40);
        // What is on screen now has its pictures.
        for (int row : grid->visibleRows())
            QCOMPARE(pictures->state(grid->model()->index(row, 0)), TilePictureRequests::State::loaded);
    }
};

QTEST_MAIN(TestFolderTileGrid)
#include "tst_folder_tile_grid.moc"
