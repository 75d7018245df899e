// The PDF files: the report of a bundle and the checklist. Their text is read back with
// pdftotext and a page is drawn with pdftoppm (poppler-utils) when those are installed.
#include "bundle_helpers.h"
#include "test_images.h"
#include "test_server.h"

#include <QColorSpace>
#include <QColorTransform>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

namespace {

int pageCount(const std::string& pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(QByteArray::fromStdString(pdf)).count(page));
}

// The text of the PDF, or an empty text when pdftotext is not installed.
QString textOf(const std::string& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {"-layout", "-", "-"});
    process.write(QByteArray::fromStdString(pdf));
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every page of the PDF as a picture at `dpi`; none when pdftoppm is not installed.
QList<QImage> pagesOf(const std::string& pdf, int dpi) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        return {};
    QTemporaryDir dir;
    QFile file(dir.filePath("report.pdf"));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray::fromStdString(pdf));
    file.close();
    QProcess process;
    process.start(tool, {"-r", QString::number(dpi), "-png", file.fileName(), dir.filePath("page")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QList<QImage> pages;
    for (const QString& name : QDir(dir.path()).entryList({"page-*.png"}, QDir::Files, QDir::Name))
        pages.append(QImage(dir.filePath(name)));
    return pages;
}

int distance(QRgb a, QRgb b) {
    return std::max({qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
}

// A colour of a wide-gamut photograph: its numbers as stored, and the sRGB colour they mean.
// Shown without conversion, the numbers come out paler than they should.
struct WideGamut {
    QRgb stored = qRgb(40, 170, 80);
    QRgb meant = QColorSpace(QColorSpace::AdobeRgb).transformationToColorSpace(QColorSpace::SRgb).map(stored);
};

} // namespace

class ReportsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ApiClient> m_admin;

    void verifyPdf(const ApiClient::Reply& reply) {
        QCOMPARE(reply.status, 200);
        QCOMPARE(QString::fromStdString(reply.contentType), "application/pdf");
        QVERIFY(reply.body.rfind("%PDF-", 0) == 0);
        QVERIFY(reply.body.find("%%EOF") != std::string::npos);
    }

private slots:
    void initTestCase() {
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->isRunning());
        m_admin = std::make_unique<ApiClient>(m_server->clientWithRole("ADMIN"));
        const std::string jpeg = TestImages::encoded(1600, 1200, "JPEG");
        const std::string png = TestImages::encoded(400, 600, "PNG");
        BundleHelpers::upload(*m_admin, "Bericht 1", {{"kaputt-1.jpg", jpeg}, {"kaputt-2.jpg", jpeg}}, true);
        BundleHelpers::upload(*m_admin, "Bericht 1",
                              {{"gut.png", png}, {"alt.jpg", jpeg}, {"rand.png", png}});
        m_admin->send("POST", "/v1/bundle/solve/Bericht%201/kaputt-2.jpg", nullptr);
        m_admin->send("POST", "/v1/trash/Bericht%201", {{"file_name", {"alt.jpg"}}});
        BundleHelpers::upload(*m_admin, "Leerer Bericht", {});
    }

    void bundleReportShowsEveryPicture() {
        const auto reply = m_admin->get("/v1/report/create/Bericht%201");
        verifyPdf(reply);
        QVERIFY2(pageCount(reply.body) >= 3, "a cover page and two pictures a page");
        const QString text = textOf(reply.body);
        if (text.isEmpty())
            QSKIP("pdftotext is not installed");
        for (const char* expected :
             {"Bericht 1", "kaputt-1.jpg", "kaputt-2.jpg", "gut.png", "alt.jpg", "rand.png", "as-ADMIN",
              "State: broken", "State: solved", "archived", "State: in order"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }

    void emptyBundleReportIsOnePage() {
        const auto reply = m_admin->get("/v1/report/create/Leerer%20Bericht");
        verifyPdf(reply);
        QCOMPARE(pageCount(reply.body), 1);
        const QString text = textOf(reply.body);
        if (!text.isEmpty())
            QVERIFY(text.contains("no pictures"));
    }

    void reportPageRendersWithContent() {
        const QList<QImage> pages = pagesOf(m_admin->get("/v1/report/create/Bericht%201").body, 40);
        if (pages.isEmpty())
            QSKIP("pdftoppm is not installed");
        QVERIFY(pages.size() >= 2);
        const QImage& page = pages[1];
        // The pictures are blue to yellow; a page that shows them has many coloured pixels.
        int coloured = 0;
        for (int y = 0; y < page.height(); y += 4)
            for (int x = 0; x < page.width(); x += 4)
                coloured += qAbs(qRed(page.pixel(x, y)) - qBlue(page.pixel(x, y))) > 60 ? 1 : 0;
        QVERIFY(coloured > 100);
    }

    void longNamesLoseTheirMiddle() {
        const std::string name = "Anfang-" + std::string(230, 'x') + "-Ende.jpg";
        QCOMPARE(BundleHelpers::upload(*m_admin, "Lange Namen", {{name, TestImages::encoded(40, 30, "JPEG")}})
                     .status,
                 201);
        const auto reply = m_admin->get("/v1/report/create/Lange%20Namen");
        verifyPdf(reply);
        const QString text = textOf(reply.body);
        if (text.isEmpty())
            QSKIP("pdftotext is not installed");
        // The caption keeps both ends of the name on its one line; the middle gives way.
        QVERIFY2(text.contains("1. Anfang-xxx"), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("…")) && text.contains("xx-Ende.jpg"), qPrintable(text));
        QVERIFY(!text.contains(QString(230, 'x')));
    }

    void reportOfManyPicturesListsEveryOneInOrder() {
        // More pictures than a report reads from the database at a time, one of them archived.
        const std::string tiny = TestImages::encoded(32, 24, "PNG");
        for (int batch = 0; batch < 3; ++batch) {
            BundleHelpers::Files files;
            for (int i = batch * 150; i < (batch + 1) * 150; ++i)
                files.emplace_back(QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0')).toStdString(),
                                   tiny);
            QVERIFY(BundleHelpers::upload(*m_admin, "Viele Bilder", files).status / 100 == 2);
        }
        QCOMPARE(m_admin->send("POST", "/v1/trash/Viele%20Bilder", {{"file_name", {"p222.png"}}}).status,
                 200);
        const auto reply = m_admin->get("/v1/report/create/Viele%20Bilder");
        verifyPdf(reply);
        const QString text = textOf(reply.body);
        if (text.isEmpty())
            QSKIP("pdftotext is not installed");
        QVERIFY(text.contains("450 (broken 0, solved 0, archived 1)"));
        qsizetype at = 0;
        for (int i = 0; i < 450; ++i) {
            const QString caption = QStringLiteral("%1. p%2.png").arg(i + 1).arg(i, 3, 10, QLatin1Char('0'));
            const qsizetype found = text.indexOf(caption, at);
            QVERIFY2(found >= at, qPrintable(caption));
            at = found + caption.size();
        }
        QVERIFY(!text.contains("451."));
    }

    void thumbnailsOfWideGamutPicturesAreSrgb() {
        const WideGamut colour;
        QVERIFY(distance(colour.stored, colour.meant) > 20);
        const std::string picture =
            TestImages::tagged(1200, 900, colour.stored, QColorSpace::AdobeRgb, "PNG");
        QCOMPARE(TestImages::decode(picture).colorSpace(), QColorSpace(QColorSpace::AdobeRgb));
        QCOMPARE(BundleHelpers::upload(*m_admin, "Farbraum", {{"weit.png", picture}}).status, 201);
        const std::string address = BundleHelpers::pictures(*m_admin, "Farbraum")[0]["imageUrl"];
        for (const char* quality : {"ld", "md", "hd"}) {
            const QImage thumbnail =
                TestImages::decode(m_admin->get(ApiClient::pathOf(address) + "?quality=" + quality).body);
            QVERIFY(!thumbnail.isNull());
            QVERIFY(!thumbnail.colorSpace().isValid() ||
                    thumbnail.colorSpace() == QColorSpace(QColorSpace::SRgb));
            const QRgb centre = thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2);
            QVERIFY2(distance(centre, colour.meant) <= 3, quality);
        }
    }

    void reportsOfWideGamutPicturesAreSrgb() {
        const WideGamut colour;
        BundleHelpers::upload(
            *m_admin, "Farbraum im Bericht",
            {{"weit.png", TestImages::tagged(1200, 900, colour.stored, QColorSpace::AdobeRgb, "PNG")}});
        const QList<QImage> pages =
            pagesOf(m_admin->get("/v1/report/create/Farbraum%20im%20Bericht").body, 30);
        if (pages.isEmpty())
            QSKIP("pdftoppm is not installed");
        int meant = 0;
        int stored = 0;
        for (const QImage& page : pages)
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) {
                    meant += distance(page.pixel(x, y), colour.meant) <= 6 ? 1 : 0;
                    stored += distance(page.pixel(x, y), colour.stored) <= 6 ? 1 : 0;
                }
        QVERIFY2(meant > 1000 && stored == 0, qPrintable(QStringLiteral("%1 %2").arg(meant).arg(stored)));
    }

    void workFilesLeftBehindGoAtStart() {
        TestServer restarted(nlohmann::json::object(), [](const std::string& dataDir) {
            QDir().mkpath(QString::fromStdString(dataDir + "/tmp"));
            QFile leftover(QString::fromStdString(dataDir + "/tmp/.work-a1b2c3"));
            QVERIFY(leftover.open(QIODevice::WriteOnly));
            leftover.write("half a report");
        });
        QVERIFY(restarted.isRunning());
        QVERIFY(QDir(QString::fromStdString(restarted.dataDir() + "/tmp"))
                    .entryList(QDir::Files | QDir::Hidden | QDir::System)
                    .isEmpty());
    }

    void checklist_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("job")
            << QByteArray(
                   R"({"auftrag":"4711","address":"10490 / Morvale GmbH","article_nr":"240-0917",)"
                   R"("article_name":"CR-DISK, POLY, 250, SPEZ. DICKE <0.05 MM","count":3,"used":true,"serial_number":null})")
            << QStringList{"Checklist", "4711", "Morvale GmbH", "240-0917", "DICKE <0.05 MM", "yes"};
        QTest::newRow("serial number")
            << QByteArray(R"({"auftrag":null,"address":"10490 / Morvale GmbH","article_nr":"240-0917",)"
                          R"("article_name":"CR-DISK","count":null,"used":null,"serial_number":"SN-0042"})")
            << QStringList{"Checklist", "SN-0042", "serial number"};
    }

    void checklist() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, expected);
        const auto reply =
            m_admin->sendRaw("POST", "/v1/report/checklist", body.toStdString(), "application/json");
        verifyPdf(reply);
        QCOMPARE(pageCount(reply.body), 1);
        const QString text = textOf(reply.body);
        if (text.isEmpty())
            QSKIP("pdftotext is not installed");
        for (const QString& part : expected)
            QVERIFY2(text.contains(part), qPrintable(part));
    }

    void checklistRefusals_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::newRow("no job and no serial number")
            << QByteArray(
                   R"({"auftrag":null,"address":"a","article_nr":"b","article_name":"c","serial_number":null})")
            << "missing_field";
        QTest::newRow("address missing")
            << QByteArray(R"({"auftrag":"1","article_nr":"b","article_name":"c"})") << "missing_field";
        QTest::newRow("count as text")
            << QByteArray(R"({"auftrag":"1","address":"a","article_nr":"b","article_name":"c","count":"3"})")
            << "invalid_field";
        QTest::newRow("negative count")
            << QByteArray(R"({"auftrag":"1","address":"a","article_nr":"b","article_name":"c","count":-1})")
            << "invalid_field";
        QTest::newRow("used as text")
            << QByteArray(R"({"auftrag":"1","address":"a","article_nr":"b","article_name":"c","used":"no"})")
            << "invalid_field";
    }

    void checklistRefusals() {
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        const auto reply =
            m_admin->sendRaw("POST", "/v1/report/checklist", body.toStdString(), "application/json");
        QCOMPARE(reply.status, 400);
        QCOMPARE(QString::fromStdString(reply.errorCode()), code);
    }

    void reportOfBundleDeletedMeanwhileIsNotFound() {
        // Pictures larger than a report's copies, so that drawing takes a while.
        const std::string large = TestImages::encoded(1600, 1200, "JPEG");
        BundleHelpers::Files files;
        for (int i = 0; i < 120; ++i)
            files.emplace_back("g" + std::to_string(i) + ".jpg", large);
        QVERIFY(BundleHelpers::upload(*m_admin, "Geht gleich", files).status / 100 == 2);
        // The report makes its copies of the pictures (in the cache) as it goes; the bundle is
        // deleted once it has begun.
        const QDir cache(QString::fromStdString(m_server->dataDir() + "/cache"));
        const auto copiesMade = [&cache] { return cache.entryList({"*-md.jpg"}, QDir::Files).size(); };
        const qsizetype before = copiesMade();
        ApiClient boss = m_server->clientWithRole("SUPER_ADMIN");
        std::atomic<int> status{0};
        ApiClient::Reply reply;
        std::thread reading([&] {
            reply = m_admin->get("/v1/report/create/Geht%20gleich");
            status = reply.status;
        });
        QTRY_VERIFY_WITH_TIMEOUT(copiesMade() > before || status != 0, 30000);
        QCOMPARE(boss.send("DELETE", "/v1/bundle/Geht%20gleich", nullptr).status, 200);
        reading.join();
        QCOMPARE(reply.status, 404);
        QCOMPARE(QString::fromStdString(reply.errorCode()), "bundle_not_found");
    }

    void reportOfUnknownBundleIsRefused() {
        const auto reply = m_admin->get("/v1/report/create/Nirgends");
        QCOMPARE(reply.status, 404);
        QCOMPARE(QString::fromStdString(reply.errorCode()), "bundle_not_found");
    }
};

QTEST_MAIN(ReportsTest)
#include "tst_reports.moc"
