// The PDF files: the report of a bundle and the checklist. Their text is read back with
// pdftotext and a page is drawn with pdftoppm (poppler-utils) when those are installed.
#include "bundle_helpers.h"
#include "test_images.h"
#include "test_server.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (tool.isEmpty())
            QSKIP("pdftoppm is not installed");
        QTemporaryDir dir;
        const auto reply = m_admin->get("/v1/report/create/Bericht%201");
        QFile pdf(dir.filePath("report.pdf"));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write(QByteArray::fromStdString(reply.body));
        pdf.close();
        QProcess process;
        process.start(tool, {"-r", "40", "-png", "-f", "2", "-l", "2", pdf.fileName(), dir.filePath("page")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QImage page(dir.filePath("page-2.png"));
        QVERIFY(!page.isNull());
        // The pictures are blue to yellow; a page that shows them has many coloured pixels.
        int coloured = 0;
        for (int y = 0; y < page.height(); y += 4)
            for (int x = 0; x < page.width(); x += 4)
                coloured += qAbs(qRed(page.pixel(x, y)) - qBlue(page.pixel(x, y))) > 60 ? 1 : 0;
        QVERIFY(coloured > 100);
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

    void reportOfUnknownBundleIsRefused() {
        const auto reply = m_admin->get("/v1/report/create/Nirgends");
        QCOMPARE(reply.status, 404);
        QCOMPARE(QString::fromStdString(reply.errorCode()), "bundle_not_found");
    }
};

QTEST_MAIN(ReportsTest)
#include "tst_reports.moc"
