#include "core/service_registry.h"
#include "di/modules/auth_injection_container.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/utils/clipboard_picture.h"
#include "support/await_task.h"
#include "support/network_testbed.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QMimeData>
#include <QTest>

using test_support::awaitTask;

namespace {
const QString kServer = NetworkTestbed::localServer;

// A JPEG as a phone sends it: copying must hand over these bytes, not a re-encoding.
QByteArray jpegBytes(QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestClipboardPicture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false\nzelmo.network=false"));
    }
    void init() {
        m_bed = std::make_unique<NetworkTestbed>();
        m_bed->sessions().setToken(QStringLiteral("token-1"));
        authInjectionContainer(ServiceRegistry::instance());
        AuthorizedImageLoader::registerLazily(ServiceRegistry::instance());
    }
    void cleanup() { m_bed.reset(); }

    void putsTheOriginalOnTheClipboardAsFileAndImage() {
        const QByteArray first = jpegBytes(QSize(40, 30), Qt::darkCyan);
        const QByteArray second = jpegBytes(QSize(20, 10), Qt::red);
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        m_bed->fake()->addReply("GET", QStringLiteral("/pictures/7/site%20photo.jpg"),
                                CannedReply::bytes(200, first));
        m_bed->fake()->addReply("GET", QStringLiteral("/pictures/8/..%2F..%2Fescape.jpg"),
                                CannedReply::bytes(200, second));

        QVERIFY(awaitTask(ClipboardPicture::copy(kServer + QStringLiteral("/pictures/7/site%20photo.jpg"))));
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime);
        QCOMPARE(mime->urls().size(), 1);
        const QUrl url = mime->urls().constFirst();
        QVERIFY(url.isLocalFile());
        const QString firstFile = url.toLocalFile();
        QCOMPARE(QFileInfo(firstFile).fileName(), QStringLiteral("site photo.jpg"));
        QCOMPARE(bytesOf(firstFile), first);
        QVERIFY(mime->hasImage());
        QCOMPARE(qvariant_cast<QImage>(mime->imageData()).size(), QSize(40, 30));
        // Only the original was asked for: no quality text.
        const auto requests = m_bed->fake()->requests();
        QCOMPARE(requests.size(), 1);
        QVERIFY(!requests.constFirst().url.hasQuery());

        // The next copy takes the place of the last one, and an encoded separator stays in its name.
        QVERIFY(
            awaitTask(ClipboardPicture::copy(kServer + QStringLiteral("/pictures/8/..%2F..%2Fescape.jpg"))));
        const QString secondFile = QGuiApplication::clipboard()->mimeData()->urls().value(0).toLocalFile();
        QCOMPARE(bytesOf(secondFile), second);
        const auto folderAbove = [](const QString& file) {
            return QFileInfo(QFileInfo(file).absolutePath()).absolutePath();
        };
        QCOMPARE(folderAbove(secondFile), folderAbove(firstFile));
        QVERIFY(QFileInfo(secondFile).fileName().endsWith(QLatin1String("escape.jpg")));
        QVERIFY(!QFileInfo::exists(firstFile));
        QCOMPARE(ClipboardPicture::lastFile(), secondFile);
    }

    void failedFetchLeavesTheClipboardAlone_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("not found") << 404;
        QTest::newRow("server error") << 500;
    }
    void failedFetchLeavesTheClipboardAlone() {
        QFETCH(int, status);
        QGuiApplication::clipboard()->setText(QStringLiteral("what the user copied"));
        m_bed->fake()->addReply("GET", QStringLiteral("/pictures/9/gone.jpg"),
                                CannedReply::bytes(status, "no"));
        QVERIFY(!awaitTask(ClipboardPicture::copy(kServer + QStringLiteral("/pictures/9/gone.jpg"))));
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(mime->text(), QStringLiteral("what the user copied"));
        QVERIFY(mime->urls().isEmpty());
        QVERIFY(!mime->hasImage());
    }

private:
    std::unique_ptr<NetworkTestbed> m_bed;
};

QTEST_MAIN(TestClipboardPicture)
#include "tst_clipboard_picture.moc"
