/*
 * Fills in the checklist dialog as a user would and follows the result to the end: the form
 * becomes a request, the server answers with a PDF, and its path reaches the document opener. The
 * network manager records each request, and the opener is replaced by a callback that stores the
 * path, so both ends can be checked. One server and one token serve the whole run; init() builds a
 * client, a host window and the callback for each test, and cleanup() takes them down in a fixed
 * order. The last test swaps in a client whose local address does not answer.
 */
#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "data/constants/api_constants.h"
#include "data/core/network/api_service_names.h"
#include "di/modules/checklist_injection_container.h"
#include "domain/modules/checklist/usecases/download_checklist_use_case.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/localization/localization.h"
#include "presentation/views/checklists/checklist_details_dialog.h"
#include "presentation/views/checklists/checklist_page.h"
#include "presentation/views/checklists/document_opener.h"
#include "presentation/views/checklists/toggle_switch_widget.h"
#include "support/await_task.h"
#include "support/network_testbed.h"
#include "support/reference_server.h"
#include "support/top_dialog_content.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using test_support::awaitTask;
using test_support::topDialogContent;

namespace {
constexpr int kServerWait = 20000;
const QString kChecklistPath = QStringLiteral("/v1/report/checklist");

// A real network manager that keeps what went out: every address and, for a request with a
// body, the bytes handed to the socket.
class SendingRecorder final : public QNetworkAccessManager {
public:
    struct Sent {
        QUrl url;
        QByteArray body;
    };
    QList<Sent> sent;

    // Matches on the path alone, so a request is found whichever server it went to; a test that
    // cares about the host has to compare the whole address.
    QList<Sent> to(const QString& path) const {
        QList<Sent> matching;
        for (const Sent& request : sent)
            if (request.url.path() == path)
                matching << request;
        return matching;
    }

protected:
    // The manager's get, post and similar calls all end up here, so one override sees them all.
    // The request is noted before it is passed on, which keeps those that get no answer as well.
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override {
        QByteArray body;
        // data() returns the whole buffer without moving its read position, so the base class
        // still sends every byte. A body from another kind of device is recorded as empty.
        if (auto* buffer = qobject_cast<QBuffer*>(outgoingData))
            body = buffer->data();
        sent.append({request.url(), body});
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    }
};

// What a poppler tool prints; empty when it failed.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started makes waitForFinished() return false. The exit status is
    // tested before the exit code, because the code means nothing after a crash.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The arguments are raw JSON, so a string brings its own quotes: "\"JOB-4711\"" gives
// {"auftrag":"JOB-4711",... while "null" gives {"auftrag":null,... The result is compared byte for
// byte, so key order and the lack of spaces matter. Address and article are those of the entry
// that requestChecklist(0) asks for.
QByteArray bodyOf(const char* job, const char* count, const char* used, const char* serial) {
    return QByteArray("{\"auftrag\":") + job +
           ",\"address\":\"10490 / Morvale GmbH\",\"article_nr\":\"240-0917\","
           "\"article_name\":\"CR-DISK, POLY, 250, SPEZ. DICKE <0.05 MM\",\"count\":" +
           count + ",\"used\":" + used + ",\"serial_number\":" + serial + "}";
}
} // namespace

// Checklists against the real reference server: what each mode of the dialog sends, the PDF
// that comes back, a refused form, and the address after the switch to the public server.
class TestChecklists : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ReferenceServer> server;
    QString token;
    // Shared with the testbed, so a test can read the records while the client is still using the
    // manager.
    std::shared_ptr<SendingRecorder> network;
    std::unique_ptr<NetworkTestbed> bed;
    std::unique_ptr<QWidget> window;
    QStringList opened;

    // Setting the token directly replaces a sign-in through the form. A test that calls this again
    // drops the old testbed and recorder first.
    void startClient(const QString& local) {
        network = std::make_shared<SendingRecorder>();
        bed = std::make_unique<NetworkTestbed>(local, server->baseUrl(), network);
        bed->sessions().setToken(token);
        checklistInjectionContainer(ServiceRegistry::instance());
    }
    ChecklistDetailsDialog* dialog() const { return topDialogContent<ChecklistDetailsDialog>(); }
    void type(TextInputWidget* field, const QString& text) {
        field->editor()->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(field->editor(), text);
    }

private Q_SLOTS:
    void initTestCase() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false\nzelmo.network=false"));
        if (ReferenceServer::binaryPath().isEmpty())
            QSKIP("this build has no reference server");
        server = std::make_unique<ReferenceServer>(
            QList<ReferenceServer::Account>{{QStringLiteral("chef"), QStringLiteral("ADMIN"), QStringLiteral("chef-pass-1")}});
        QVERIFY2(server->start(60000), qPrintable(server->errorString()));
        token = server->accessToken(QStringLiteral("chef"), QStringLiteral("chef-pass-1"));
        QVERIFY(!token.isEmpty());
    }
    void cleanupTestCase() { server.reset(); }
    void init() {
        // Comes first because Localization reads the settings that belong to the testbed.
        startClient(server->baseUrl());
        Localization::instance().init(&bed->settings());
        Localization::instance().setLanguage(QStringLiteral("en"));
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        AppDialogs::setHost(window.get());
        window->show();
        opened.clear();
        // Stands in for a real viewer: it notes the path and reports success. It captures this, so
        // cleanup() puts an empty function in its place.
        DocumentOpener::setOpener([this](const QString& path) {
            opened << path;
            return true;
        });
    }
    void cleanup() {
        // A test that stopped at a failed check can leave a dialog open. Dialogs are finished
        // while their host window still exists, the host is unset before the window is deleted,
        // and the controllers are cleared before the testbed goes.
        for (DialogRoute* route : AppDialogs::openDialogs())
            route->finish();
        AppDialogs::setHost(nullptr);
        window.reset();
        ControllerRegistry::instance().clear();
        DocumentOpener::setOpener({});
        bed.reset();
        network.reset();
    }

    // Every input holds text, the hidden ones too; only the mode on show is sent, and the PDF
    // the server draws names what was asked for.
    void eachModeSendsOnlyWhatItShows_data() {
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("printed");
        // In job mode the typed serial number must go out as null. In the lost row below, job,
        // count and used are null instead, although all three were filled in.
        QTest::newRow("job") << false << bodyOf("\"JOB-4711\"", "7", "true", "null") << "JOB-4711";
        QTest::newRow("lost checklist") << true << bodyOf("null", "null", "null", "\"SN-0815\"") << "SN-0815";
    }
    void eachModeSendsOnlyWhatItShows() {
        QFETCH(bool, lost);
        QFETCH(QByteArray, body);
        QFETCH(QString, printed);
        // Deleted at the end of the test; if a check returns early, the parent window deletes it
        // in cleanup().
        auto* page = new ChecklistPage(window.get());
        page->setGeometry(window->rect());
        page->show();
        // Not awaited, because the coroutine waits for the dialog that this test has yet to fill
        // in.
        QCoro::Task<> flow = page->requestChecklist(0);
        QTRY_VERIFY_WITH_TIMEOUT(dialog(), 2000);
        ChecklistDetailsDialog* d = dialog();
        type(d->jobField(), QStringLiteral("JOB-4711"));
        type(d->quantityField(), QStringLiteral("7"));
        d->usedBox()->setChecked(true);
        // Lost mode is switched on to type the serial number, and the row's own mode is set only
        // afterwards, so that both sets of inputs hold text when the form is sent.
        d->lostSwitch()->setChecked(true);
        type(d->serialField(), QStringLiteral("SN-0815"));
        d->lostSwitch()->setChecked(lost);
        // Return on the switch has to submit the form and leave the mode as it is.
        QTest::keyClick(d->lostSwitch(), Qt::Key_Return);

        // Opening the document is the last step of the flow, so the request is complete once a
        // path is here.
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, kServerWait);
        const QList<SendingRecorder::Sent> sent = network->to(kChecklistPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body, body);

        const QString pdf = opened.first();
        // The file name follows the job field, so a lost checklist gets the word null in its
        // place. What comes after the last dash is not checked.
        QVERIFY2(QFileInfo(pdf).fileName().startsWith(lost ? QStringLiteral("AUFTRAG-null-")
                                                           : QStringLiteral("AUFTRAG-JOB-4711-")),
                 qPrintable(pdf));
        // The "-" sends the text to standard output, which run() returns. If the tool is missing
        // the text is empty and the next check fails.
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(printed), qPrintable(text));
        QTemporaryDir pictures;
        const QString prefix = pictures.filePath(QStringLiteral("page"));
        // The pictures go to files such as page-1.png and not to standard output, so success is
        // judged by the files found and not by what run() returns.
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"), pdf, prefix});
        QVERIFY(!QDir(pictures.path()).entryList({QStringLiteral("page*.png")}).isEmpty());
        delete page;
    }

    void aRefusedFormSendsNothing() {
        auto* page = new ChecklistPage(window.get());
        page->show();
        QCoro::Task<> flow = page->requestChecklist(0);
        QTRY_VERIFY_WITH_TIMEOUT(dialog(), 2000);
        // A serial number on a hidden input does not carry a job checklist with a short number.
        dialog()->lostSwitch()->setChecked(true);
        type(dialog()->serialField(), QStringLiteral("SN-0815"));
        // Hides the serial number but leaves its text in place.
        dialog()->lostSwitch()->setChecked(false);
        type(dialog()->jobField(), QStringLiteral("AB"));
        type(dialog()->quantityField(), QStringLiteral("5"));
        QTest::keyClick(dialog()->jobField()->editor(), Qt::Key_Return);
        // That nothing is sent cannot be waited for as a condition, so a wrong request gets half a
        // second to show up before the checks.
        QTest::qWait(500);
        QVERIFY(dialog());
        QVERIFY(network->to(kChecklistPath).isEmpty());
        QVERIFY(opened.isEmpty());
        delete page;
    }

    // The company-network server does not answer; once the client has moved to the public
    // server, checklists go there too.
    void afterTheSwitchChecklistsGoToThePublicServer() {
        // init() has already built a client on the working address; it is taken down before one
        // with another local address replaces it.
        bed.reset();
        network.reset();
        // Port 9 on this machine, where nothing is expected to listen, so the connection fails.
        startClient(QStringLiteral("http://127.0.0.1:9"));
        QVERIFY(apiConstants().isLocalServer());
        auto main = ServiceRegistry::instance().get<ApiService>(ApiServiceNames::main);
        // This call sets off the switch: the local address cannot answer it, so a 200 has to come
        // from the public server.
        const JsonResponse profile = awaitTask(main->getApiResponse(ApiMethods::GET, QStringLiteral("/user/profile")),
                                               kServerWait);
        QCOMPARE(profile.httpCode(), std::optional(200));
        QVERIFY(!apiConstants().isLocalServer());

        auto download = ServiceRegistry::instance().get<DownloadChecklistUseCase>();
        const Result<QString> file =
            awaitTask(download->call(Checklist::forJob(QStringLiteral("JOB-9"), 1, false)), kServerWait);
        QVERIFY2(file.isValue(), qPrintable(file.isFailure() ? file.failure()->toString() : QString()));
        const QList<SendingRecorder::Sent> sent = network->to(kChecklistPath);
        QCOMPARE(sent.size(), 1);
        // Compares the whole address, as the path alone would be the same on either server.
        QCOMPARE(sent.first().url.toString(), server->baseUrl() + kChecklistPath);
    }
};

QTEST_MAIN(TestChecklists)
#include "tst_checklists.moc"
