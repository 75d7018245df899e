// The window of one bundle of N pictures (default 10,000): opened, scrolled a screen at a time
// to the end, closed and opened again, with the pictures served by a fake network that counts
// what it is asked for. An event-loop probe (10 ms ticks) says how long the GUI loop went
// without answering; resident memory is read before opening, with the window open and after
// closing it.
//
//     zelmo-bundle-window-benchmark [N]
//
// The line starting with "bundle" is for tools/bench/run-all.sh:
//     bundle <pictures> <ms from list to first tiles pictured> <requests on opening> <tiles visible>
//            <MB above before, open> <MB above before, closed> <longest stall opening ms>
//            <longest stall scrolling ms> <requests on reopening> <tiles visible on reopening>
//            <MB the shared picture caches hold after closing> <MB above before, scrolled to the end>

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/common_widgets/tile_grid/tile_picture_requests.h"
#include "presentation/utils/size_adapter.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_pictures_page.h"
#include "presentation/views/bundles/picture_grid_widget.h"
#include "support/bench_client.h"
#include "support/canned_pictures.h"
#include "support/event_loop_probe.h"
#include "support/fake_bundle_repository.h"
#include "support/fake_network_access_manager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>

using test_support::residentMb;
using test_support::waitUntil;

namespace {
const QString kBundle = QStringLiteral("Pumpe Halle 3");

QString pictureAddress(int picture) {
    return QStringLiteral("http://pictures.invalid/v1/img/Pumpe%20Halle%203/p%1.jpg").arg(picture);
}

QList<PictureEntity> inventedPictures(int count) {
    QList<PictureEntity> pictures;
    pictures.reserve(count);
    for (int i = 0; i < count; ++i) {
        PictureEntity picture;
        picture.name = QStringLiteral("p%1.jpg").arg(i);
        picture.imageUrl = pictureAddress(i);
        picture.broke = i % 7 == 0;
        picture.isSolved = i % 14 == 0;
        pictures << picture;
    }
    return pictures;
}

struct Opened {
    QPointer<BundlePicturesPage> page;
    double firstTilesMs = 0;
    qsizetype requests = 0;
    qsizetype visible = 0;
};

bool settled(PictureGridWidget* grid) {
    TilePictureRequests* requests = grid->pictureRequests();
    return requests->queuedAddresses().isEmpty() && requests->activeAddresses().isEmpty();
}

// Opens the window and waits until the tiles on screen show their pictures.
std::optional<Opened> open(BundleController& controller, FakeNetworkAccessManager& network, int count) {
    network.clearRequests();
    BundleEntity bundle;
    bundle.id = QStringLiteral("1");
    bundle.name = kBundle;
    bundle.count = count;
    bundle.hasBroken = true;
    Opened opened;
    opened.page = new BundlePicturesPage(controller, bundle, BundleType::reports);
    WindowPopUpOptions options;
    options.title = bundle.name;
    AppDialogs::openWindowPopUp(opened.page, std::move(options));
    PictureGridWidget* grid = opened.page->grid();
    if (!waitUntil([grid, count] { return grid->pictures().size() == count; }, 60000)) {
        QTextStream(stderr) << "the picture list did not come (" << grid->pictures().size() << " shown)" << Qt::endl;
        return std::nullopt;
    }
    QElapsedTimer clock;
    clock.start();
    const auto pictured = [grid] {
        const QList<int> rows = grid->visibleRows();
        if (rows.isEmpty())
            return false;
        for (int row : rows)
            if (grid->pictureRequests()->state(grid->tileAt(row)) != TilePictureRequests::State::loaded)
                return false;
        return true;
    };
    if (!waitUntil(pictured, 60000)) {
        QTextStream(stderr) << "the tiles on screen got no pictures (" << grid->visibleRows().size() << " visible, "
                            << network.requests().size() << " asked for)" << Qt::endl;
        return std::nullopt;
    }
    opened.firstTilesMs = double(clock.nsecsElapsed()) / 1e6;
    waitUntil([grid] { return settled(grid); }, 60000);
    QTest::qWait(300);
    opened.requests = network.requests().size();
    opened.visible = grid->visibleRows().size();
    return opened;
}
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int count = arguments.size() > 1 ? arguments[1].toInt() : 10000;
    QTextStream out(stdout);
    auto network = std::make_shared<FakeNetworkAccessManager>();
    for (int i = 0; i < count; ++i)
        test_support::servePicture(*network, QUrl(pictureAddress(i)),
                                   test_support::jpegOf(QColor::fromHsv((i * 37) % 360, 120, 190), QSize(480, 360)));
    test_support::startBenchClient(application, std::make_shared<AuthorizedImageLoader>(
        network, []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("bench-token"); }));

    ServiceRegistry bundleServices;
    auto repository = FakeBundleRepository::install(bundleServices);
    repository->pictures.insert(kBundle, inventedPictures(count));

    const QSize size(1200, 800);
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("ZelmoApp"));
    root->setFixedSize(size);
    SizeAdapter::instance().setWindowSize(size);
    auto* controller = ControllerRegistry::instance().put(std::make_unique<BundleController>(bundleServices), root);
    AppDialogs::setHost(root);
    root->show();
    if (!QTest::qWaitForWindowExposed(root, 10000)) {
        out << "the window was not shown" << Qt::endl;
        return 1;
    }
    QTest::qWait(500);
    const double before = residentMb();

    EventLoopProbe probe;
    probe.start();
    std::optional<Opened> first = open(*controller, *network, count);
    if (!first) {
        out << "the window did not show its pictures" << Qt::endl;
        return 1;
    }
    const double openStall = double(probe.longestStall().count());
    const double openMb = residentMb() - before;

    // A screen height every 16 ms down to the end, the pictures near each screen asked for.
    PictureGridWidget* grid = first->page->grid();
    QScrollBar* bar = grid->verticalScrollBar();
    probe.start();
    while (bar->value() < bar->maximum()) {
        bar->setValue(std::min(bar->maximum(), bar->value() + grid->viewport()->height()));
        QTest::qWait(16);
    }
    waitUntil([grid] { return settled(grid); }, 60000);
    const double scrollStall = double(probe.longestStall().count());
    probe.stop();
    const qsizetype scrolledRequests = network->requests().size();
    QTest::qWait(500);
    const double scrolledMb = residentMb() - before;

    AppDialogs::close(first->page);
    waitUntil([&first] { return !first->page; }, 10000);
    QTest::qWait(1000);
    const double closedMb = residentMb() - before;
    // What the program's shared picture caches hold then (bytes and decoded, within their budgets).
    const auto loader = ServiceRegistry::instance().get<AuthorizedImageLoader>();
    const double cachesMb = double(loader->cachedBytes() + loader->decodedCache().bytes()) / (1024 * 1024);

    std::optional<Opened> again = open(*controller, *network, count);
    if (!again) {
        out << "the window did not open again" << Qt::endl;
        return 1;
    }
    out << count << " pictures: first tiles pictured " << first->firstTilesMs << " ms after the list; "
        << first->requests << " picture requests for " << first->visible << " tiles visible; "
        << openMb << " MB above before with the window open, " << scrolledMb << " MB at the end of the scroll, " << closedMb << " MB after closing (the shared picture caches "
        << cachesMb << " MB); longest stall "
        << openStall << " ms opening, " << scrollStall << " ms scrolling to the end (" << scrolledRequests
        << " requests in all); reopened: " << again->requests << " requests for " << again->visible
        << " tiles visible\n"
        << "bundle " << count << ' ' << first->firstTilesMs << ' ' << first->requests << ' ' << first->visible << ' '
        << openMb << ' ' << closedMb << ' ' << openStall << ' ' << scrollStall << ' ' << again->requests << ' '
        << again->visible << ' ' << cachesMb << ' ' << scrolledMb << Qt::endl;
    AppDialogs::close(again->page);
    QTest::qWait(100);
    AppDialogs::setHost(nullptr);
    delete root;
    ControllerRegistry::instance().clear();
    return 0;
}
