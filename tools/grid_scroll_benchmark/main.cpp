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
//
// At volume, the same screen scrolled a screen height at a time from the first to the last of N
// bundles, loading their pages as the user would; an event-loop probe answered every 50 ms by
// the GUI loop says how late each answer came; resident memory after the first page and at the
// end:
//     zelmo-grid-scroll-benchmark --volume N [width height]
//     volume <bundles> <first-page MB> <end MB> <p99 late ms> <longest late ms> <seconds>
//
// And a server that answers a page of 50 with N items, the reply read as the bundle list reads
// it (loopback):
//     zelmo-grid-scroll-benchmark --reply N
//     reply <items sent> <items kept> <longest late ms> <MB above before the request> <seconds>

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/tile_grid/tile_picture_requests.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/utils/size_adapter.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundles_list_widget.h"
#include "presentation/views/bundles/bundles_page.h"
#include "presentation/views/bundles/day_grouped_folder_model.h"
#include "presentation/views/bundles/folder_tile_roles.h"
#include "presentation/views/bundles/filter_controller.h"
#include "support/bench_client.h"
#include "support/fake_bundle_repository.h"
#include "support/fake_network_access_manager.h"
#include "support/loopback_http_server.h"
#include "data/core/network/api_service.h"
#include "core/network_timeouts.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>
#include <algorithm>
#include <vector>

using test_support::residentMb;
using test_support::waitUntil;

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

// Bundle `i` of `total`, newest first, about 30 a day.
BundleEntity inventedBundle(int i, int total, const QDateTime& now) {
        BundleEntity bundle;
        bundle.id = QString::number(i);
        bundle.name = QStringLiteral("Pumpe %1 Halle %2").arg(total - i).arg(i % 12);
        bundle.count = 1 + i % 6;
        bundle.hasBroken = i % 4 == 0;
        bundle.isSolved = i % 8 == 0;
        bundle.hasTrashed = i % 5 == 0;
        bundle.updatedAt = now.addSecs(-qint64(i) * 2880);
        bundle.thumbnailUrl = pictureAddress(i % kPictures);
        return bundle;
}

// 1,000 bundles in pages of the controller's size.
QList<QList<BundleEntity>> inventedPages() {
    const QDateTime now = QDateTime::currentDateTime();
    QList<QList<BundleEntity>> pages;
    for (int i = 0; i < kBundles; ++i) {
        if (i % BundleController::perPage == 0)
            pages.append(QList<BundleEntity>());
        pages.last().append(inventedBundle(i, kBundles, now));
    }
    return pages;
}

// Answered by the GUI loop every 50 ms: how late each answer came.
class LateProbe {
public:
    LateProbe() {
        m_timer.setInterval(kIntervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_late.push_back(std::max(0.0, double(m_since.nsecsElapsed()) / 1e6 - kIntervalMs));
            m_since.restart();
        });
    }
    void start() {
        m_late.clear();
        m_since.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    const std::vector<double>& late() const { return m_late; }

private:
    static constexpr int kIntervalMs = 50;
    QTimer m_timer;
    QElapsedTimer m_since;
    std::vector<double> m_late;
};

double percentile(std::vector<double> samples, double share) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto index = std::size_t(std::max(0.0, std::ceil(share * double(samples.size())) - 1));
    return samples[std::min(index, samples.size() - 1)];
}
} // namespace

// A page of 50 asked for, `sent` items answered.
int runOversizedReply(int sent, QTextStream& out) {
    LoopbackHttpServer server;
    if (!server.listen()) {
        out << "no loopback server" << Qt::endl;
        return 1;
    }
    {
        Json items = Json::array();
        for (int i = 0; i < sent; ++i)
            items.push_back({{"_id", std::to_string(i)}, {"name", "Pumpe " + std::to_string(i)}, {"count", 10},
                             {"updated_at", "2026-12-01T10:00:00.000Z"}, {"images", {"a.jpg", "b.jpg"}}});
        server.route("GET", QStringLiteral("/v1/bundle"), LoopbackResponse::json(200, {{"data", std::move(items)}}));
    }
    HttpClientOptions options;
    options.timeouts = NetworkTimeouts::production().requests;
    options.timeouts.total = std::chrono::minutes(5);
    ApiService api(std::make_shared<HttpClient>(std::make_shared<QNetworkAccessManager>(), options),
                   NetworkTimeouts::production().listReplyBytes);
    const double before = residentMb();
    LateProbe probe;
    probe.start();
    QElapsedTimer clock;
    clock.start();
    ApiService::Args args{.infinitePaginationParams = InfinitePaginationParams{50, 1}};
    std::optional<JsonResponse> response;
    // Named: the coroutine keeps a reference to the lambda, which must outlive it.
    const auto ask = [&]() -> QCoro::Task<> {
        response = co_await api.getApiResponse(ApiMethods::GET, server.address() + QStringLiteral("/v1/bundle"), args);
    };
    QCoro::Task<> asking = ask();
    if (!waitUntil([&response] { return response.has_value(); }, 300000)) {
        out << "no answer" << Qt::endl;
        return 1;
    }
    const double seconds = double(clock.elapsed()) / 1000;
    QTest::qWait(200);
    probe.stop();
    const double after = residentMb();
    const std::optional<Json> body = response->data();
    const qsizetype kept = body && body->contains("data") ? qsizetype((*body)["data"].size()) : -1;
    const std::vector<double>& late = probe.late();
    out << "a page of 50 answered with " << sent << " items: " << kept << " kept, longest late answer "
        << *std::max_element(late.begin(), late.end()) << " ms, " << (after - before) << " MB above before, "
        << seconds << " s\n"
        << "reply " << sent << ' ' << kept << ' ' << *std::max_element(late.begin(), late.end()) << ' '
        << (after - before) << ' ' << seconds << Qt::endl;
    return 0;
}

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    QTextStream out(stdout);
    int volume = 0;
    if (arguments.size() > 2 && arguments[1] == QLatin1String("--reply"))
        return runOversizedReply(arguments[2].toInt(), out);
    if (arguments.size() > 2 && arguments[1] == QLatin1String("--volume")) {
        volume = arguments[2].toInt();
        arguments.remove(1, 2);
    }
    const QSize size = arguments.size() > 2 ? QSize(arguments[1].toInt(), arguments[2].toInt()) : QSize(1200, 800);
    test_support::startBenchClient(application, std::make_shared<AuthorizedImageLoader>(
        pictureNetwork(), []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("bench-token"); }));

    ServiceRegistry bundleServices;
    auto repository = FakeBundleRepository::install(bundleServices);
    if (volume > 0) {
        // Made page by page as they are asked for, like a server's.
        const QDateTime now = QDateTime::currentDateTime();
        repository->pageFor = [volume, now](const GetBundlesParams&, InfinitePaginationParams paging) {
            QList<BundleEntity> page;
            const int first = (paging.currentPage - 1) * paging.perPage;
            for (int i = first; i < std::min(volume, first + paging.perPage); ++i)
                page << inventedBundle(i, volume, now);
            return Result<QList<BundleEntity>>(page);
        };
    } else {
        repository->pages = inventedPages();
    }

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

    auto& pagination = bundles->infinitePagination();
    if (volume > 0) {
        BundlesListWidget* list = page->list();
        TilePictureRequests* pictures = list->pictures();
        const auto settled = [&pagination, pictures] {
            return !pagination.isLoading.get() && pictures->queuedAddresses().isEmpty() &&
                   pictures->activeAddresses().isEmpty();
        };
        waitUntil(settled, 60000);
        QTest::qWait(500);
        const double firstPage = residentMb();
        QScrollBar* bar = list->verticalScrollBar();
        LateProbe probe;
        QElapsedTimer clock;
        clock.start();
        probe.start();
        // A screen height every 16 ms, waiting at the end of what is loaded for the next page.
        while (clock.elapsed() < 600000) {
            if (bar->value() < bar->maximum())
                bar->setValue(std::min(bar->maximum(), bar->value() + list->viewport()->height()));
            else if (pagination.isLastPage() && !pagination.isLoading.get())
                break;
            QTest::qWait(16);
        }
        probe.stop();
        const double seconds = double(clock.elapsed()) / 1000;
        waitUntil(settled, 60000);
        QTest::qWait(500);
        const double end = residentMb();
        const std::vector<double>& late = probe.late();
        const double longest = late.empty() ? 0 : *std::max_element(late.begin(), late.end());
        out << pagination.items.get().size() << " of " << volume << " bundles scrolled through in " << seconds
            << " s; resident " << firstPage << " MB after the first page, " << end << " MB at the end\n"
            << "late answers of the 50 ms probe: p99 " << percentile(late, 0.99) << " ms, longest " << longest
            << " ms (" << late.size() << " answers)\n"
            << "volume " << pagination.items.get().size() << ' ' << firstPage << ' ' << end << ' '
            << percentile(late, 0.99) << ' ' << longest << ' ' << seconds << Qt::endl;
        delete root;
        ControllerRegistry::instance().clear();
        return 0;
    }

    // Everything loaded, as after the user scrolled through all pages.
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
        if (const QModelIndex index = list->model()->index(row, 0);
            !index.data(TileRoles::heading).toBool() &&
            index.data(FolderTileRoles::kind).toInt() == int(FolderTileRoles::Kind::folder))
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
