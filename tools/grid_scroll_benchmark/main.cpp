// Frame times of the bundles screen while its list of 1,000 loaded bundles is scrolled from top
// to bottom and back in 200 steps of the scroll bar each. The list is one long scrolling column of
// day groups (pages load as the user scrolls; all of them are loaded first here), so the scroll
// bar is what the user moves. Each step is timed from the scroll bar change to the end of the
// synchronous repaint of the visible part. Thumbnails come from a fake network answering with
// small generated pictures, all decoded before the first step.
//
//     zelmo-grid-scroll-benchmark [width height]   (default 1200 x 800)
//
// The line starting with "result" is for tools/bench/run-all.sh:
//     result <p50 ms> <p99 ms> <frames>

#include "core/controller_registry.h"
#include "core/memory_settings_store.h"
#include "core/service_registry.h"
#include "di/init_di.h"
#include "presentation/app_binding.h"
#include "presentation/common_widgets/tile_grid/tile_picture_requests.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/constants/app_constants/app_fonts.h"
#include "presentation/constants/app_constants/app_theme.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/utils/size_adapter.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundles_list_widget.h"
#include "presentation/views/bundles/bundles_page.h"
#include "presentation/views/bundles/day_grouped_folder_model.h"
#include "presentation/views/bundles/folder_tile_roles.h"
#include "presentation/views/bundles/filter_controller.h"
#include "support/fake_bundle_repository.h"
#include "support/fake_network_access_manager.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {
constexpr int kBundles = 1000;
constexpr int kPictures = 40;
constexpr int kSteps = 200;

QString pictureAddress(int picture) {
    return QStringLiteral("http://pictures.invalid/v1/file/picture/p%1/photo.jpg").arg(picture);
}

// A small camera-like picture: a gradient with a few shapes, different for every index.
QByteArray inventedPicture(int index) {
    QImage image(480, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient ground(0, 0, 480, 360);
    ground.setColorAt(0, QColor::fromHsv((index * 37) % 360, 90, 200));
    ground.setColorAt(1, QColor::fromHsv((index * 37 + 120) % 360, 160, 90));
    painter.fillRect(image.rect(), ground);
    painter.setBrush(QColor::fromHsv((index * 53) % 360, 200, 230));
    for (int i = 0; i < 6; ++i)
        painter.drawEllipse(QPoint(40 + (index * 13 + i * 71) % 400, 40 + (index * 7 + i * 53) % 280), 30, 22);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

std::shared_ptr<FakeNetworkAccessManager> pictureNetwork() {
    auto network = std::make_shared<FakeNetworkAccessManager>();
    for (int i = 0; i < kPictures; ++i) {
        CannedReply reply = CannedReply::bytes(200, inventedPicture(i));
        reply.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/jpeg")});
        network->addReply("GET", QUrl(pictureAddress(i)).path(QUrl::FullyEncoded), reply);
    }
    return network;
}

// 1,000 bundles, newest first, about 30 a day, in pages of the controller's size.
QList<QList<BundleEntity>> inventedPages() {
    const QDateTime now = QDateTime::currentDateTime();
    QList<QList<BundleEntity>> pages;
    for (int i = 0; i < kBundles; ++i) {
        if (i % BundleController::perPage == 0)
            pages.append(QList<BundleEntity>());
        BundleEntity bundle;
        bundle.id = QString::number(i);
        bundle.name = QStringLiteral("Pumpe %1 Halle %2").arg(kBundles - i).arg(i % 12);
        bundle.count = 1 + i % 6;
        bundle.hasBroken = i % 4 == 0;
        bundle.isSolved = i % 8 == 0;
        bundle.hasTrashed = i % 5 == 0;
        bundle.updatedAt = now.addSecs(-qint64(i) * 2880);
        bundle.thumbnailUrl = pictureAddress(i % kPictures);
        pages.last().append(bundle);
    }
    return pages;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

double percentile(std::vector<double> samples, double share) {
    std::sort(samples.begin(), samples.end());
    const auto index = std::size_t(std::max(0.0, std::ceil(share * double(samples.size())) - 1));
    return samples[std::min(index, samples.size() - 1)];
}
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QSize size = arguments.size() > 2 ? QSize(arguments[1].toInt(), arguments[2].toInt()) : QSize(1200, 800);
    QTextStream out(stdout);
    AppTheme::apply(application);

    auto settings = std::make_shared<MemorySettingsStore>();
    Localization::instance().init(settings.get());
    Localization::instance().setLanguage(QStringLiteral("en"));
    AppFonts::registerFonts();
    auto& services = ServiceRegistry::instance();
    services.registerInstance<SettingsStore>(settings);
    services.registerInstance(std::make_shared<AuthorizedImageLoader>(
        pictureNetwork(), []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("bench-token"); }));
    initDi([]() -> QCoro::Task<bool> { co_return false; }, services);
    AppBinding::dependencies();
    UserEntity me;
    me.id = QStringLiteral("1");
    me.username = QStringLiteral("Ana");
    me.role = UserRole::SUPER_ADMIN;
    ControllerRegistry::instance().get<AuthController>().currentUser.set(CurrentUser(me));

    ServiceRegistry bundleServices;
    FakeBundleRepository::install(bundleServices)->pages = inventedPages();

    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("ZelmoApp"));
    root->setFixedSize(size);
    SizeAdapter::instance().setWindowSize(size);
    auto& controllers = ControllerRegistry::instance();
    auto* bundles = controllers.put(std::make_unique<BundleController>(bundleServices), root);
    controllers.put(std::make_unique<FilterController>(), root);
    auto* page = new BundlesPage(BundleType::reports, root);
    page->setGeometry(root->rect());
    root->show();
    if (!QTest::qWaitForWindowExposed(root, 10000)) {
        out << "the window was not shown" << Qt::endl;
        return 1;
    }

    // Everything loaded, as after the user scrolled through all pages.
    auto& pagination = bundles->infinitePagination();
    const bool loaded = waitUntil(
        [&pagination] {
            if (!pagination.isLoading.get() && !pagination.isLastPage())
                pagination.loadNextPage();
            return pagination.isLastPage() && !pagination.isLoading.get();
        },
        60000);
    BundlesListWidget* list = page->list();
    // The pictures of the tiles on screen (and the look-ahead) have come or failed.
    TilePictureRequests* pictures = list->pictures();
    const bool pictured = waitUntil(
        [pictures] { return pictures->queuedAddresses().isEmpty() && pictures->activeAddresses().isEmpty(); }, 60000);
    qsizetype tiles = 0;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        if (list->model()->index(row, 0).data(FolderTileRoles::kind).toInt() == int(FolderTileRoles::Kind::folder))
            ++tiles;
    if (!loaded || tiles != kBundles || !pictured) {
        out << "not ready: " << tiles << " tiles, pictures settled: " << pictured << Qt::endl;
        return 1;
    }
    qsizetype failedPictures = 0;
    for (int row : list->visibleRows())
        if (pictures->state(list->model()->index(row, 0)) == TilePictureRequests::State::failed)
            ++failedPictures;

    QScrollBar* bar = list->verticalScrollBar();
    QWidget* viewport = list->viewport();
    std::vector<double> frames;
    QElapsedTimer timer;
    const int range = bar->maximum() - bar->minimum();
    for (int pass = 0; pass < 2; ++pass) {
        for (int step = 1; step <= kSteps; ++step) {
            const int share = pass == 0 ? step : kSteps - step;
            const int value = bar->minimum() + int(qint64(range) * share / kSteps);
            timer.start();
            bar->setValue(value);
            viewport->repaint();
            frames.push_back(double(timer.nsecsElapsed()) / 1e6);
            // What arrived meanwhile (none of it timed), as between two frames of a real scroll.
            QCoreApplication::processEvents();
        }
    }
    const double p50 = percentile(frames, 0.50);
    const double p99 = percentile(frames, 0.99);
    out << kBundles << " bundles in " << list->folderModel()->sections().size() << " day groups, window " << size.width() << " x "
        << size.height() << ", scroll range " << range << " px, " << failedPictures << " pictures failed\n"
        << frames.size() << " frames (" << kSteps << " steps down, " << kSteps << " up)\n"
        << "  p50: " << QString::number(p50, 'f', 2) << " ms\n"
        << "  p99: " << QString::number(p99, 'f', 2) << " ms (goal under 16 ms)\n"
        << "  max: " << QString::number(*std::max_element(frames.begin(), frames.end()), 'f', 2) << " ms\n"
        << "result " << p50 << ' ' << p99 << ' ' << frames.size() << Qt::endl;
    delete root;
    ControllerRegistry::instance().clear();
    return 0;
}
