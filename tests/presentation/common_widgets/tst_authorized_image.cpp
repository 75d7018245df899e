#include "core/service_registry.h"
#include "di/modules/auth_injection_container.h"
#include "presentation/common_widgets/authorized_image.h"
#include "presentation/common_widgets/authorized_image_decoder.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/common_widgets/progress_spinner_widget.h"
#include "support/await_task.h"
#include "support/loopback_http_server.h"
#include "support/network_testbed.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

using test_support::awaitTask;
using Outcome = AuthorizedImageLoader::Outcome;

namespace {
const QString server = NetworkTestbed::localServer;
const QString picturePath = QStringLiteral("/pictures/a.png");
const QString pictureUrl = server + picturePath;

QByteArray pngBytes(QSize size, QColor color = Qt::darkCyan) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A binary PPM: its header states the size, and the reader believes it before any pixel.
QByteArray ppmBytes(int width, int height, qsizetype pixelBytes) {
    return QStringLiteral("P6\n%1 %2\n255\n").arg(width).arg(height).toLatin1() +
           QByteArray(pixelBytes, '\x40');
}

CannedReply pictureReply(QSize size = QSize(400, 300)) {
    return CannedReply::bytes(200, pngBytes(size));
}

// The window the pictures are shown in; children added after it is shown are shown by hand.
class Host : public QWidget {
public:
    Host() {
        resize(400, 300);
        show();
    }
    AuthorizedImage* add(const QString& url, ImageQuality quality = ImageQuality::medium,
                         ImageFit fit = ImageFit::contain, QSize size = QSize(100, 50)) {
        auto* image = new AuthorizedImage(url, fit, quality, this);
        image->resize(size);
        image->show();
        return image;
    }
};
} // namespace

Q_DECLARE_METATYPE(ImageQuality)
Q_DECLARE_METATYPE(ImageFit)

class TestAuthorizedImage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NetworkTestbed> bed;

    // The loader as the program registers it, over the fake network (or a real manager) and the
    // testbed's session box; a smaller cache when asked.
    void start(qsizetype cacheBytes = AuthorizedImageLoader::defaultCacheBytes,
               std::shared_ptr<QNetworkAccessManager> manager = nullptr, const QString& local = server) {
        bed = std::make_unique<NetworkTestbed>(local, NetworkTestbed::publicServer, std::move(manager));
        bed->sessions().setToken(QStringLiteral("token-1"));
        auto& registry = ServiceRegistry::instance();
        authInjectionContainer(registry);
        if (cacheBytes == AuthorizedImageLoader::defaultCacheBytes) {
            AuthorizedImageLoader::registerLazily(registry);
        } else {
            registry.registerLazySingleton<AuthorizedImageLoader>([cacheBytes](ServiceRegistry& services) {
                return std::make_shared<AuthorizedImageLoader>(services.get<QNetworkAccessManager>(),
                                                               AuthorizedImageLoader::sessionTokenSource(),
                                                               cacheBytes);
            });
        }
    }
    std::shared_ptr<AuthorizedImageLoader> loader() {
        return ServiceRegistry::instance().get<AuthorizedImageLoader>();
    }
    FakeNetworkAccessManager& network() { return *bed->fake(); }
    static bool settles(AuthorizedImage* image, AuthorizedImage::State state) {
        return QTest::qWaitFor([&] { return image->state() == state; }, 5000);
    }

private Q_SLOTS:
    void initTestCase() {
        QLoggingCategory::setFilterRules(
            QStringLiteral("zelmo.failure=false\nzelmo.network=false\nzelmo.app=false"));
    }
    void cleanup() { bed.reset(); }

    void oneRequestPerAddressWhileCached_data() {
        QTest::addColumn<bool>("together");
        QTest::addColumn<ImageQuality>("secondQuality");
        QTest::addColumn<int>("requests");
        QTest::newRow("shown together") << true << ImageQuality::medium << 1;
        QTest::newRow("shown after the first loaded") << false << ImageQuality::medium << 1;
        QTest::newRow("another quality, together") << true << ImageQuality::high << 2;
        QTest::newRow("another quality, later") << false << ImageQuality::low << 2;
    }
    void oneRequestPerAddressWhileCached() {
        QFETCH(bool, together);
        QFETCH(ImageQuality, secondQuality);
        QFETCH(int, requests);
        start();
        network().addReply("GET", picturePath, pictureReply());
        Host host;
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        AuthorizedImage* first = host.add(pictureUrl);
        if (!together)
            QVERIFY(settles(first, AuthorizedImage::State::loaded));
        AuthorizedImage* second = host.add(pictureUrl, secondQuality);
        QVERIFY(settles(first, AuthorizedImage::State::loaded));
        QVERIFY(settles(second, AuthorizedImage::State::loaded));

        const QList<RecordedRequest> sent = network().requestsTo(picturePath);
        QCOMPARE(sent.size(), requests);
        QCOMPARE(sent.first().url.query(), QStringLiteral("quality=md"));
        if (requests == 2)
            QCOMPARE(QStringLiteral("?") + sent.last().url.query(), qualityText(secondQuality));
    }

    void qualityTextFollowsTheAddressAsItIs_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<ImageQuality>("quality");
        QTest::addColumn<QString>("sent");
        QTest::newRow("plain, low") << pictureUrl << ImageQuality::ld << pictureUrl + "?quality=ld";
        QTest::newRow("plain, high") << pictureUrl << ImageQuality::hd << pictureUrl + "?quality=hd";
        QTest::newRow("with a query")
            << pictureUrl + "?v=2" << ImageQuality::medium << pictureUrl + "?v=2?quality=md";
    }
    void qualityTextFollowsTheAddressAsItIs() {
        QFETCH(QString, url);
        QFETCH(ImageQuality, quality);
        QFETCH(QString, sent);
        start();
        network().addReply("GET", picturePath, pictureReply());
        Host host;
        AuthorizedImage* image = host.add(url, quality);
        QVERIFY(settles(image, AuthorizedImage::State::loaded));
        QCOMPARE(image->address(), sent);
        QCOMPARE(network().requests().size(), 1);
        QCOMPARE(network().requests().first().url.toString(QUrl::FullyEncoded), sent);
    }

    void theTokenGoesWithEveryRequestAndClearDropsIt() {
        start();
        network().addReply("GET", picturePath, pictureReply());
        network().addReply("GET", "/pictures/b.png", pictureReply());
        Host host;
        QVERIFY(settles(host.add(pictureUrl), AuthorizedImage::State::loaded));
        QVERIFY(settles(host.add(server + "/pictures/b.png"), AuthorizedImage::State::loaded));
        QCOMPARE(network().requests().size(), 2);
        for (const RecordedRequest& request : network().requests())
            QCOMPARE(request.header("Authorization"), std::optional<QByteArray>("Bearer token-1"));
        QCOMPARE(bed->sessions().reads, 1); // read once, then kept

        // Signing out and in again: the cache and the header go, the next picture reads the new session.
        bed->sessions().setToken(QStringLiteral("token-2"));
        loader()->clear();
        QVERIFY(!loader()->isCached(AuthorizedImageLoader::addressOf(pictureUrl, ImageQuality::medium)));
        QVERIFY(settles(host.add(pictureUrl), AuthorizedImage::State::loaded));
        QCOMPARE(bed->sessions().reads, 2);
        QCOMPARE(network().requests().size(), 3);
        QCOMPARE(network().requests().last().header("Authorization"),
                 std::optional<QByteArray>("Bearer token-2"));
    }

    void withoutASessionPicturesWaitForOne() {
        start();
        bed->sessions().session.reset();
        network().addReply("GET", picturePath, pictureReply());
        Host host;
        AuthorizedImage* waiting = host.add(pictureUrl);
        QTRY_COMPARE_WITH_TIMEOUT(bed->sessions().reads, 1, 5000);
        QCOMPARE(waiting->state(), AuthorizedImage::State::loading);
        QVERIFY(waiting->findChild<ProgressSpinnerWidget*>()->isVisible());
        QCOMPARE(network().requests().size(), 0);

        bed->sessions().setToken(QStringLiteral("token-1"));
        AuthorizedImage* later = host.add(pictureUrl);
        QVERIFY(settles(later, AuthorizedImage::State::loaded));
        QVERIFY(settles(waiting, AuthorizedImage::State::loaded));
        QVERIFY(!waiting->findChild<ProgressSpinnerWidget*>()->isVisible());
        QCOMPARE(network().requestsTo(picturePath).size(), 1);
    }

    void unusableRepliesShowTheMissingPicture_data() {
        QTest::addColumn<bool>("realSockets");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("302, fake network") << false << 302 << pngBytes(QSize(10, 10));
        QTest::newRow("302, real sockets") << true << 302 << pngBytes(QSize(10, 10));
        QTest::newRow("404") << false << 404 << QByteArray("{}");
        QTest::newRow("200 without a body") << false << 200 << QByteArray();
        QTest::newRow("200 that is no picture") << false << 200 << QByteArray("<html>sign in</html>");
    }
    void unusableRepliesShowTheMissingPicture() {
        QFETCH(bool, realSockets);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        const QString elsewhere = QStringLiteral("/pictures/elsewhere.png");
        LoopbackHttpServer loopback;
        QString base = server;
        if (realSockets) {
            QVERIFY(loopback.listen());
            base = loopback.address();
            // A plain manager follows redirects unless the request says otherwise.
            start(AuthorizedImageLoader::defaultCacheBytes, std::make_shared<QNetworkAccessManager>(), base);
            LoopbackResponse moved = LoopbackResponse::bytes(body);
            moved.status = status;
            moved.headers = {{"Location", elsewhere.toLatin1()}};
            loopback.route("GET", picturePath, moved);
            loopback.route("GET", elsewhere, LoopbackResponse::bytes(pngBytes(QSize(10, 10))));
        } else {
            start();
            CannedReply reply = CannedReply::bytes(status, body);
            reply.headers.append({"Location", (server + elsewhere).toLatin1()});
            network().addReply("GET", picturePath, reply);
        }
        Host host;
        AuthorizedImage* image = host.add(base + picturePath);
        QVERIFY(settles(image, AuthorizedImage::State::failed));
        QVERIFY(image->image().isNull());
        QVERIFY(!loader()->isCached(image->address()));
        if (realSockets) {
            QCOMPARE(loopback.requests().size(), 1);
            QCOMPARE(loopback.requests().first().url.path(), picturePath);
        } else {
            QCOMPARE(network().requests().size(), 1);
            QCOMPARE(network().requests().first().url.path(), picturePath);
        }
    }

    void leastRecentlyUsedGoFirst() {
        start(3000); // room for three pictures of 1000 bytes
        for (const char* name : {"a", "b", "c", "d"})
            network().addReply("GET", QStringLiteral("/p/%1").arg(name),
                               CannedReply::bytes(200, QByteArray(1000, *name)));
        const auto address = [](const char* name) { return QStringLiteral("%1/p/%2").arg(server, name); };
        const auto fetch = [this](const QString& at) { return awaitTask(loader()->fetch(at)); };

        for (const char* name : {"a", "b", "c"})
            QCOMPARE(fetch(address(name)).outcome, Outcome::loaded);
        QCOMPARE(loader()->cachedBytes(), 3000);
        const AuthorizedImageLoader::Fetched again = fetch(address("a")); // "a" is now the most recent
        QCOMPARE(again.bytes, QByteArray(1000, 'a'));
        QCOMPARE(network().requests().size(), 3);

        QCOMPARE(fetch(address("d")).outcome, Outcome::loaded);
        QVERIFY(!loader()->isCached(address("b")));
        for (const char* name : {"a", "c", "d"})
            QVERIFY2(loader()->isCached(address(name)), name);
        QVERIFY(loader()->cachedBytes() <= loader()->cacheBudget());

        fetch(address("b"));
        QCOMPARE(network().requestsTo(QStringLiteral("/p/b")).size(), 2);
        QVERIFY(!loader()->isCached(address("c"))); // the least recent after "a" was read again
    }

    void evictedPicturesAreAskedForAgain_data() {
        QTest::addColumn<bool>("wholePicture");
        QTest::addColumn<int>("mediumRequests");
        QTest::addColumn<int>("lowRequests");
        QTest::newRow("one address") << false << 2 << 1;
        QTest::newRow("every quality of the picture") << true << 2 << 2;
    }
    void evictedPicturesAreAskedForAgain() {
        QFETCH(bool, wholePicture);
        QFETCH(int, mediumRequests);
        QFETCH(int, lowRequests);
        start();
        network().addReply("GET", picturePath, pictureReply());
        Host host;
        QVERIFY(settles(host.add(pictureUrl, ImageQuality::medium), AuthorizedImage::State::loaded));
        QVERIFY(settles(host.add(pictureUrl, ImageQuality::low), AuthorizedImage::State::loaded));
        QCOMPARE(network().requests().size(), 2);

        if (wholePicture)
            loader()->evictPicture(pictureUrl);
        else
            loader()->evict(AuthorizedImageLoader::addressOf(pictureUrl, ImageQuality::medium));
        QVERIFY(settles(host.add(pictureUrl, ImageQuality::medium), AuthorizedImage::State::loaded));
        QVERIFY(settles(host.add(pictureUrl, ImageQuality::low), AuthorizedImage::State::loaded));
        int medium = 0;
        int low = 0;
        for (const RecordedRequest& request : network().requests())
            ++(request.url.query() == QStringLiteral("quality=md") ? medium : low);
        QCOMPARE(medium, mediumRequests);
        QCOMPARE(low, lowRequests);
    }

    void decodingIsOffTheInterfaceThreadAtTheSizeShown_data() {
        QTest::addColumn<ImageFit>("fit");
        QTest::newRow("contain") << ImageFit::contain;
        QTest::newRow("cover") << ImageFit::cover;
    }
    void decodingIsOffTheInterfaceThreadAtTheSizeShown() {
        QFETCH(ImageFit, fit);
        start();
        network().addReply("GET", picturePath, pictureReply(QSize(400, 300)));
        QMutex lock;
        QList<QThread*> threads;
        loader()->setDecoder([&](const QByteArray& bytes, QSize target, ImageFit decodedFit) {
            {
                QMutexLocker locked(&lock);
                threads << QThread::currentThread();
            }
            return AuthorizedImageDecoder::decode(bytes, target, decodedFit);
        });
        Host host;
        AuthorizedImage* image = host.add(pictureUrl, ImageQuality::medium, fit, QSize(100, 50));
        QVERIFY(settles(image, AuthorizedImage::State::loaded));

        QMutexLocker locked(&lock);
        QVERIFY(!threads.isEmpty());
        for (QThread* thread : std::as_const(threads))
            QVERIFY(thread != QThread::currentThread());
        const QSize decoded = image->image().size();
        const QSize box(100, 50); // device pixels: the offscreen screen has a ratio of 1
        if (fit == ImageFit::contain) {
            QVERIFY(decoded.width() <= box.width() && decoded.height() <= box.height());
            QVERIFY(decoded.width() == box.width() || decoded.height() == box.height());
        } else {
            QVERIFY(decoded.width() >= box.width() && decoded.height() >= box.height());
            QVERIFY(decoded.width() == box.width() || decoded.height() == box.height());
        }
    }

    void decodedPicturesReachOnlyLivingReceivers_data() {
        QTest::addColumn<bool>("receiverLives");
        QTest::newRow("receiver lives") << true;
        QTest::newRow("receiver gone while decoding") << false;
    }
    void decodedPicturesReachOnlyLivingReceivers() {
        QFETCH(bool, receiverLives);
        start();
        QSemaphore proceed;
        loader()->setDecoder([&proceed](const QByteArray& bytes, QSize target, ImageFit fit) {
            proceed.acquire();
            return AuthorizedImageDecoder::decode(bytes, target, fit);
        });
        auto receiver = std::make_unique<QObject>();
        QList<QThread*> deliveredOn;
        // Every copy of the callback is gone once the delivery was made or dropped.
        auto marker = std::make_shared<int>();
        const std::weak_ptr<int> callbackCopies = marker;
        loader()->decode(pngBytes(QSize(40, 30)), QSize(20, 20), ImageFit::contain, receiver.get(),
                         [&deliveredOn, marker](const QImage& image) {
                             if (!image.isNull())
                                 deliveredOn << QThread::currentThread();
                         });
        marker.reset();
        if (!receiverLives)
            receiver.reset();
        proceed.release();
        QTRY_VERIFY_WITH_TIMEOUT(callbackCopies.expired(), 5000);
        QCOMPARE(deliveredOn.size(), receiverLives ? 1 : 0);
        if (receiverLives)
            QCOMPARE(deliveredOn.first(), QThread::currentThread());
    }

    void widgetMayGoMidway_data() {
        QTest::addColumn<bool>("whileDecoding");
        QTest::newRow("gone while fetching") << false;
        QTest::newRow("gone while decoding") << true;
    }
    void widgetMayGoMidway() {
        QFETCH(bool, whileDecoding);
        start();
        network().addReply("GET", picturePath, pictureReply());
        network().addReply("GET", "/pictures/b.png", pictureReply());
        QSemaphore proceed;
        std::atomic<int> decodes = 0;
        loader()->setDecoder([&](const QByteArray& bytes, QSize target, ImageFit fit) {
            ++decodes;
            proceed.acquire();
            return AuthorizedImageDecoder::decode(bytes, target, fit);
        });
        if (!whileDecoding)
            bed->sessions().readGate.shut(); // the fetch waits for the session
        Host host;
        auto* image = host.add(pictureUrl);
        if (whileDecoding)
            QTRY_COMPARE_WITH_TIMEOUT(decodes.load(), 1, 5000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(bed->sessions().reads, 1, 5000);
        delete image;
        bed->sessions().readGate.open();
        proceed.release(2);

        const QString address = AuthorizedImageLoader::addressOf(pictureUrl, ImageQuality::medium);
        QTRY_VERIFY_WITH_TIMEOUT(loader()->isCached(address), 5000); // the abandoned fetch ran to its end
        // A picture shown afterwards goes all the way; nothing was decoded for the dead widget.
        QVERIFY(settles(host.add(server + "/pictures/b.png"), AuthorizedImage::State::loaded));
        QCOMPARE(decodes.load(), (whileDecoding ? 1 : 0) + 1);
    }

    void loaderMayGoWhileFetching() {
        start();
        network().addReply("GET", picturePath, pictureReply());
        auto outcome = std::make_shared<test_support::TaskOutcome<AuthorizedImageLoader::Fetched>>();
        test_support::runTaskInto(loader()->fetch(pictureUrl), outcome);
        QCOMPARE(network().requests().size(), 1);
        bed.reset(); // the registry and its loader go; the reply is still on its way
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);
        QVERIFY(!outcome->error);
        QCOMPARE(outcome->value->outcome, Outcome::loaded);
    }

    void absurdPicturesAreRefusedUnread_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("small picture") << ppmBytes(40, 30, 40 * 30 * 3) << true;
        QTest::newRow("side beyond any screen") << ppmBytes(30000, 10, 16) << false;
        QTest::newRow("too many pixels") << ppmBytes(12000, 12000, 16) << false;
        QTest::newRow("no picture at all") << QByteArray("<html></html>") << false;
    }
    void absurdPicturesAreRefusedUnread() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        const QImage image = AuthorizedImageDecoder::decode(bytes, QSize(20, 20), ImageFit::contain);
        QCOMPARE(!image.isNull(), accepted);
        if (accepted)
            QCOMPARE(image.size(), QSize(20, 15));
    }
};

QTEST_MAIN(TestAuthorizedImage)
#include "tst_authorized_image.moc"
