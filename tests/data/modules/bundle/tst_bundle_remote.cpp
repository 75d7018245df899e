#include "core/api_failure.h"
#include "core/local_failure.h"
#include "core/service_registry.h"
#include "core/transfer_control.h"
#include "data/constants/api_constants.h"
#include "data/core/network/api_service_names.h"
#include "data/modules/bundle/remote/bundle_api_data_source.h"
#include "di/modules/bundle_injection_container.h"
#include "domain/modules/bundle/usecases/delete_api_picture_use_case.h"
#include "domain/modules/bundle/usecases/delete_bundle_use_case.h"
#include "domain/modules/bundle/usecases/download_bundle_pdf_use_case.h"
#include "domain/modules/bundle/usecases/get_bundles_use_case.h"
#include "domain/modules/bundle/usecases/get_saved_pictures_use_case.h"
#include "domain/modules/bundle/usecases/rename_bundle_use_case.h"
#include "domain/modules/bundle/usecases/restore_trash_api_pictures_use_case.h"
#include "domain/modules/bundle/usecases/save_bundle_use_case.h"
#include "domain/modules/bundle/usecases/solve_bundle_picture_use_case.h"
#include "domain/modules/bundle/usecases/solve_bundle_use_case.h"
#include "domain/modules/bundle/usecases/trash_api_pictures_use_case.h"
#include "support/await_task.h"
#include "support/json_compare.h"
#include "support/multipart_body.h"
#include "support/network_testbed.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

using test_support::awaitTask;

// Filters are written with designated initializers naming only the conditions a row sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {
const QString kBase = NetworkTestbed::localServer + QStringLiteral("/v1");

Json bundleJson(const char* name, const char* updatedAt = "2024-03-05T10:00:00.000Z") {
    return Json{{"id", std::string("id-") + name}, {"name", name}, {"count", 1}, {"hasBroken", 2},
                {"is_trashed_images", 0}, {"updated_at", updatedAt}, {"is_solved", nullptr},
                {"images", {"http://s/p/1/a.jpg"}}};
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template <typename F> const F* failureAs(const FailurePtr& failure) { return dynamic_cast<const F*>(failure.get()); }

enum class Operation { rename, trash, restore, solveBundle, solvePicture, remove };
} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(CannedReply)
Q_DECLARE_METATYPE(GetBundlesParams)

class TestBundleRemote : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NetworkTestbed> bed;
    FakeNetworkAccessManager& network() { return *bed->fake(); }
    template <typename T> std::shared_ptr<T> get() { return ServiceRegistry::instance().get<T>(); }

    static QStringList entriesOf(const QTemporaryDir& dir) {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    RecordedRequest onlyRequest() {
        if (network().requests().size() != 1)
            qWarning("expected one request, saw %lld", qlonglong(network().requests().size()));
        return network().requests().value(0);
    }

private Q_SLOTS:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false")); }
    void init() {
        bed = std::make_unique<NetworkTestbed>();
        bed->sessions().setToken(QStringLiteral("a.eyJzdWIiOiIxIn0.c"));
        bundleInjectionContainer(ServiceRegistry::instance());
    }
    void cleanup() { bed.reset(); }

    void listQuery_data() {
        QTest::addColumn<GetBundlesParams>("filter");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("filterText");
        const QStringList plain{"filter", "sortBy", "order", "limit", "page"};
        const QStringList searched = QStringList{"search"} + plain;
        const QDateTime march3(QDate(2024, 3, 3), QTime(0, 0));
        const QDateTime march5(QDate(2024, 3, 5), QTime(0, 0));
        const QString dates = R"("startDate":"2024-03-03T00:00:00.000","endDate":"2024-03-05T23:59:59.000",)";

        QTest::newRow("nothing") << GetBundlesParams{} << plain << QString() << R"({"type":"reports"})";
        QTest::newRow("empty search") << GetBundlesParams{.search = QString()} << plain << QString()
                                      << R"({"type":"reports"})";
        QTest::newRow("search") << GetBundlesParams{.search = QStringLiteral("Hall 3/ä&x=1")} << searched
                                << "Hall 3/ä&x=1" << R"({"type":"reports"})";
        QTest::newRow("both dates") << GetBundlesParams{.startDate = march3, .endDate = march5} << plain << QString()
                                    << "{" + dates + R"("type":"reports"})";
        QTest::newRow("end keeps its milliseconds")
            << GetBundlesParams{.startDate = march3, .endDate = QDateTime(QDate(2024, 3, 5), QTime(8, 15, 0, 250))}
            << plain << QString()
            << R"({"startDate":"2024-03-03T00:00:00.000","endDate":"2024-03-05T23:59:59.250","type":"reports"})";
        QTest::newRow("start only") << GetBundlesParams{.startDate = march3} << plain << QString()
                                    << R"({"type":"reports"})";
        QTest::newRow("end only") << GetBundlesParams{.endDate = march5} << plain << QString()
                                  << R"({"type":"reports"})";
        QTest::newRow("both counts") << GetBundlesParams{.countFrom = 5, .countTo = 20} << plain << QString()
                                     << R"({"countFrom":5,"countTo":20,"type":"reports"})";
        QTest::newRow("countFrom only") << GetBundlesParams{.countFrom = 5} << plain << QString()
                                        << R"({"type":"reports"})";
        QTest::newRow("countTo only") << GetBundlesParams{.countTo = 0} << plain << QString()
                                      << R"({"type":"reports"})";
        QTest::newRow("broken") << GetBundlesParams{.hasBroken = true} << plain << QString()
                                << R"({"hasBroken":true,"type":"reports"})";
        QTest::newRow("everything")
            << GetBundlesParams{.search = QStringLiteral("x"), .startDate = march3, .endDate = march5,
                                .countFrom = 0, .countTo = 60, .hasBroken = true}
            << searched << "x"
            << "{" + dates + R"("countFrom":0,"countTo":60,"hasBroken":true,"type":"reports"})";
    }
    void listQuery() {
        QFETCH(GetBundlesParams, filter);
        QFETCH(QStringList, keys);
        QFETCH(QString, search);
        QFETCH(QString, filterText);
        network().addReply("GET", "/v1/bundle",
                           CannedReply::json(200, {{"data", {bundleJson("A"), bundleJson("B", "2024-03-04T09:00:00")}}}));
        const auto page = awaitTask(get<GetBundlesUseCase>()->call(filter, InfinitePaginationParams{20, 3}));
        QVERIFY(page.isValue());
        QCOMPARE(page.value().size(), 2);
        QCOMPARE(page.value().at(1).name, QStringLiteral("B"));
        QVERIFY(page.value().at(0).hasBroken);
        QVERIFY(!page.value().at(0).hasTrashed);

        const RecordedRequest request = onlyRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.url.toString(QUrl::RemoveQuery), kBase + QStringLiteral("/bundle"));
        QCOMPARE(request.queryKeys(), keys);
        QCOMPARE(request.queryValue(QStringLiteral("search")), search);
        QCOMPARE(request.queryValue(QStringLiteral("filter")), filterText);
        QCOMPARE(request.queryValue(QStringLiteral("sortBy")), QStringLiteral("updated_at"));
        QCOMPARE(request.queryValue(QStringLiteral("order")), QStringLiteral("DESC"));
        QCOMPARE(request.queryValue(QStringLiteral("limit")), QStringLiteral("20"));
        QCOMPARE(request.queryValue(QStringLiteral("page")), QStringLiteral("3"));
    }

    void aBadPageFailsWhole_data() {
        QTest::addColumn<QByteArray>("body");
        Json noDate = bundleJson("B");
        noDate.erase("updated_at");
        QTest::newRow("element without updated_at")
            << QByteArray::fromStdString(Json{{"data", {bundleJson("A"), noDate}}}.dump());
        QTest::newRow("data not a list") << QByteArray::fromStdString(Json{{"data", bundleJson("A")}}.dump());
        QTest::newRow("no data") << QByteArray("{}");
        QTest::newRow("not JSON") << QByteArray("<html>");
    }
    void aBadPageFailsWhole() {
        QFETCH(QByteArray, body);
        network().addReply("GET", "/v1/bundle", CannedReply::text(200, body));
        const auto page = awaitTask(get<GetBundlesUseCase>()->call(GetBundlesParams{}, InfinitePaginationParams{20, 1}));
        QVERIFY(page.isFailure());
        QVERIFY(failureAs<LocalFailure>(page.failure()));
    }

    void picturesQuery_data() {
        QTest::addColumn<int>("flag"); // -1: none
        QTest::addColumn<QString>("filterText");
        QTest::newRow("archived") << 1 << R"({"is_trashed":true})";
        QTest::newRow("not archived") << 0 << R"({"is_trashed":false})";
        QTest::newRow("all") << -1 << "{}";
    }
    void picturesQuery() {
        QFETCH(int, flag);
        QFETCH(QString, filterText);
        const Json picture{{"imageUrl", "http://s/p/1/a.jpg"}, {"name", nullptr}, {"created_at", nullptr},
                           {"broke", true}, {"is_solved", false}};
        network().addReply("GET", "/v1/bundle/a%2Fb%20c", CannedReply::json(200, {{"data", {picture}}}));
        const std::optional<bool> isTrashed = flag < 0 ? std::nullopt : std::optional<bool>(flag == 1);
        const auto pictures = awaitTask(get<GetSavedPicturesUseCase>()->call(QStringLiteral("a/b c"), isTrashed));
        QVERIFY(pictures.isValue());
        QCOMPARE(pictures.value().size(), 1);
        QVERIFY(pictures.value().at(0).name.isEmpty());
        QVERIFY(pictures.value().at(0).isBroken());

        const RecordedRequest request = onlyRequest();
        QCOMPARE(request.encodedPath(), QStringLiteral("/v1/bundle/a%2Fb%20c"));
        QCOMPARE(request.queryKeys(), (QStringList{"all", "filter"}));
        QCOMPARE(request.queryValue(QStringLiteral("all")), QStringLiteral("true"));
        QCOMPARE(request.queryValue(QStringLiteral("filter")), filterText);
    }

    void changesSendTheirBodies_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("body"); // JSON; empty: no body
        QTest::newRow("rename") << Operation::rename << QByteArray("PATCH") << kBase + "/bundle/Hall%203"
                                << QByteArray(R"({"name":"Hall 4/b"})");
        QTest::newRow("trash") << Operation::trash << QByteArray("POST") << kBase + "/trash/Hall%203"
                               << QByteArray(R"({"file_name":["a.jpg","b (2).jpg"]})");
        QTest::newRow("restore") << Operation::restore << QByteArray("POST") << kBase + "/trash/restore/Hall%203"
                                 << QByteArray(R"({"file_name":["a.jpg","b (2).jpg"]})");
        QTest::newRow("solve bundle") << Operation::solveBundle << QByteArray("POST")
                                      << kBase + "/bundle/solve/Hall%203" << QByteArray();
        QTest::newRow("solve picture") << Operation::solvePicture << QByteArray("POST")
                                       << kBase + "/bundle/solve/Hall%203/b%20%282%29.jpg" << QByteArray();
        QTest::newRow("delete") << Operation::remove << QByteArray("DELETE") << kBase + "/bundle/Hall%203"
                                << QByteArray();
    }
    void changesSendTheirBodies() {
        QFETCH(Operation, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, address);
        QFETCH(QByteArray, body);
        network().addReply(method, address, CannedReply::json(200, {{"message", "ok"}}));
        const QString bundle = QStringLiteral("Hall 3");
        const QStringList names{QStringLiteral("a.jpg"), QStringLiteral("b (2).jpg")};
        VoidResult result;
        switch (operation) {
        case Operation::rename:
            result = awaitTask(get<RenameBundleUseCase>()->call(RenameBundleParams{bundle, QStringLiteral("Hall 4/b")}));
            break;
        case Operation::trash:
            result = awaitTask(get<TrashApiPicturesUseCase>()->call(TrashApiPicturesParams{bundle, names}));
            break;
        case Operation::restore:
            result = awaitTask(get<RestoreTrashApiPicturesUseCase>()->call(RestoreTrashApiPicturesParams{bundle, names}));
            break;
        case Operation::solveBundle:
            result = awaitTask(get<SolveBundleUseCase>()->call(bundle));
            break;
        case Operation::solvePicture:
            result = awaitTask(get<SolveBundlePictureUseCase>()->call(bundle, names.at(1)));
            break;
        case Operation::remove:
            result = awaitTask(get<DeleteBundleUseCase>()->call(DeleteBundleParams{bundle}));
            break;
        }
        QVERIFY(result.isValue());
        const RecordedRequest request = onlyRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.url.toString(QUrl::FullyEncoded), address);
        if (body.isEmpty())
            QVERIFY2(request.body.isEmpty() || request.body == "null", request.body.constData());
        else
            QCOMPARE_JSON(request.jsonBody(), Json::parse(body.toStdString()));
    }

    void theServersFailureKeyPassesThrough() {
        network().addReply("PATCH", "/v1/bundle/A",
                           CannedReply::json(409, {{"message", "Name taken"},
                                                   {"details", {{"error", "name_taken"}, {"message", "Name taken"}}}}));
        const auto result = awaitTask(get<RenameBundleUseCase>()->call(RenameBundleParams{"A", "B"}));
        const auto* api = failureAs<ApiFailure>(result.failure());
        QVERIFY(api);
        QCOMPARE(api->messageKey(), QStringLiteral("apiError_name_taken"));
        QCOMPARE(api->errorCode(), std::optional<int>(409));
    }

    void uploadSendsIdThenEveryFile() {
        QTemporaryDir dir;
        const QStringList paths{writeFile(dir, "a.jpg", "AAA"), writeFile(dir, "b c.png", QByteArray("B\0B", 3)),
                                writeFile(dir, "a (1).jpg", "")};
        QVERIFY(!paths.contains(QString()));
        network().addReply("POST", "/v1/bundle", CannedReply::json(201, {{"stored", 3}}));
        BundleModel model{QStringLiteral("New \"bundle\""), {}, BundleType::reports};
        for (const QString& path : paths)
            model.files << FileModel{path};
        QVERIFY(awaitTask(get<SaveBundleUseCase>()->call(model)).isValue());

        const RecordedRequest request = onlyRequest();
        QCOMPARE(request.url.toString(), kBase + QStringLiteral("/bundle"));
        const auto parts = MultipartBody::parse(request.body, request.header("Content-Type").value_or(""));
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts.at(0).name, QStringLiteral("id"));
        QVERIFY(parts.at(0).fileName.isEmpty());
        QCOMPARE(QString::fromUtf8(parts.at(0).content), model.name);
        const QStringList names{"a.jpg", "b c.png", "a (1).jpg"};
        const QList<QByteArray> contents{"AAA", QByteArray("B\0B", 3), ""};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(parts.at(i + 1).name, QStringLiteral("file"));
            QCOMPARE(parts.at(i + 1).fileName, names.at(i));
            QCOMPARE(parts.at(i + 1).content, contents.at(i));
        }
    }

    void uploadWithoutFilesSendsIdAlone() {
        network().addReply("POST", "/v1/bundle", CannedReply::json(201, Json::object()));
        QVERIFY(awaitTask(get<SaveBundleUseCase>()->call(BundleModel{QStringLiteral("Empty"), {}, std::nullopt}))
                    .isValue());
        const RecordedRequest request = onlyRequest();
        const auto parts = MultipartBody::parse(request.body, request.header("Content-Type").value_or(""));
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.at(0).name, QStringLiteral("id"));
        QCOMPARE(parts.at(0).content, QByteArray("Empty"));
    }

    void anUnreadableFileFailsBeforeAnythingIsSent() {
        QTemporaryDir dir;
        const QString good = writeFile(dir, "a.jpg", "AAA");
        network().addReply("POST", "/v1/bundle", CannedReply::json(201, Json::object()));
        const BundleModel model{QStringLiteral("X"),
                                {FileModel{good}, FileModel{dir.filePath(QStringLiteral("gone.jpg"))}},
                                BundleType::reports};
        const auto result = awaitTask(get<SaveBundleUseCase>()->call(model));
        QVERIFY(result.isFailure());
        QVERIFY(failureAs<LocalFailure>(result.failure()));
        QCOMPARE(network().requests().size(), 0);
    }

    void theReportIsWrittenAndReplacesAnEarlierOne() {
        QTemporaryDir dir;
        QVERIFY(!writeFile(dir, "Hall 3", QByteArray(4096, 'x')).isEmpty());
        const QByteArray pdf("%PDF-1.4 short");
        network().addReply("GET", kBase + "/report/create/Hall%203", CannedReply::bytes(200, pdf));
        const auto written =
            awaitTask(get<DownloadBundlePdfUseCase>()->call(DownloadBundlePdfParams{"Hall 3", dir.path()}));
        QVERIFY(written.isValue());
        QCOMPARE(written.value(), dir.filePath(QStringLiteral("Hall 3")));
        QCOMPARE(readFile(written.value()), pdf);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Hall 3"});
    }

    void aFailedReportLeavesTheEarlierFile() {
        QTemporaryDir dir;
        QVERIFY(!writeFile(dir, "Hall 3", "old").isEmpty());
        network().addReply("GET", kBase + "/report/create/Hall%203",
                           CannedReply::json(404, {{"message", "no"}, {"details", {{"error", "bundle_not_found"}}}}));
        const auto failed =
            awaitTask(get<DownloadBundlePdfUseCase>()->call(DownloadBundlePdfParams{"Hall 3", dir.path()}));
        const auto* api = failureAs<ApiFailure>(failed.failure());
        QVERIFY(api);
        QCOMPARE(api->messageKey(), QStringLiteral("apiError_bundle_not_found"));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("Hall 3"))), QByteArray("old"));

        network().clearReplies();
        network().addReply("GET", kBase + "/report/create/Hall%203", CannedReply::bytes(200, "%PDF-1.4"));
        const auto unwritable = awaitTask(get<DownloadBundlePdfUseCase>()->call(
            DownloadBundlePdfParams{"Hall 3", dir.filePath(QStringLiteral("missing/folder"))}));
        QVERIFY(failureAs<LocalFailure>(unwritable.failure()));
    }

    void aHostileNameStaysInsideTheFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("dot dot") << ".." << "__";
        QTest::newRow("dot") << "." << "_";
        QTest::newRow("climbing") << "../../etc/passwd" << ".._.._etc_passwd";
        QTest::newRow("absolute") << "/tmp/x" << "_tmp_x";
        QTest::newRow("backslashes") << "..\\..\\x" << ".._.._x";
        QTest::newRow("drive") << "C:evil" << "C_evil";
        QTest::newRow("device") << "NUL.pdf" << "_NUL.pdf";
        QTest::newRow("trailing dot") << "a." << "a_";
        QTest::newRow("control") << QStringLiteral("a\nb\tc") << "a_b_c";
        QTest::newRow("empty") << "" << "_";
        QTest::newRow("plain") << "Hall 3 (Ost) ä" << "Hall 3 (Ost) ä";
    }
    void aHostileNameStaysInsideTheFolder() {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QTemporaryDir outer;
        QVERIFY(QDir(outer.path()).mkdir(QStringLiteral("reports")));
        const QString folder = outer.filePath(QStringLiteral("reports"));
        network().addReply("GET", kBase + "/report/create/" + QString::fromLatin1(QUrl::toPercentEncoding(name)),
                           CannedReply::bytes(200, "%PDF-1.4"));
        const auto written = awaitTask(get<DownloadBundlePdfUseCase>()->call(DownloadBundlePdfParams{name, folder}));
        QVERIFY(written.isValue());
        QCOMPARE(QFileInfo(written.value()).absolutePath(), QFileInfo(folder).absoluteFilePath());
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
        QCOMPARE(readFile(written.value()), QByteArray("%PDF-1.4"));
        QCOMPARE(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"reports"});
    }

    void aLongNameIsCutToAFileName() {
        QTemporaryDir dir;
        const QString name(300, QChar(0x00e4)); // two UTF-8 bytes each
        network().addReply("GET", kBase + "/report/create/" + QString::fromLatin1(QUrl::toPercentEncoding(name)),
                           CannedReply::bytes(200, "%PDF-1.4"));
        const auto written = awaitTask(get<DownloadBundlePdfUseCase>()->call(DownloadBundlePdfParams{name, dir.path()}));
        QVERIFY(written.isValue());
        QVERIFY(QFileInfo(written.value()).fileName().toUtf8().size() <= 200);
        QCOMPARE(readFile(written.value()), QByteArray("%PDF-1.4"));
    }

    void aConnectionDroppedDuringTheReportLeavesNothing() {
        QTemporaryDir dir;
        network().addReply("GET", kBase + "/report/create/Hall%203", CannedReply::dropped());
        const auto result =
            awaitTask(get<DownloadBundlePdfUseCase>()->call(DownloadBundlePdfParams{"Hall 3", dir.path()}));
        QVERIFY(result.isFailure());
        QCOMPARE(entriesOf(dir), QStringList());
    }

    // A refusal, or a 200 that is not a report (a proxy's or a sign-in page's HTML), fails and
    // leaves the folder as it was.
    void onlyAReportIsWritten_data() {
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<QString>("serverKey"); // empty: the local "something_went_wrong"
        QTest::newRow("html page") << CannedReply::text(200, "<html><body>Sign in</body></html>") << QString();
        QTest::newRow("empty body") << CannedReply::bytes(200, "") << QString();
        QTest::newRow("magic without its dash") << CannedReply::bytes(200, "%PDF1.4 ...") << QString();
        QTest::newRow("server error") << CannedReply::json(500, {{"message", "Report failed"}})
                                      << QStringLiteral("Report failed");
    }
    void onlyAReportIsWritten() {
        QFETCH(CannedReply, reply);
        QFETCH(QString, serverKey);
        QTemporaryDir dir;
        network().addReply("GET", kBase + "/report/create/Hall%203", reply);
        const auto result =
            awaitTask(get<DownloadBundlePdfUseCase>()->call(DownloadBundlePdfParams{"Hall 3", dir.path()}));
        QVERIFY(result.isFailure());
        if (serverKey.isEmpty()) {
            const auto* local = failureAs<LocalFailure>(result.failure());
            QVERIFY(local);
            QCOMPARE(local->error(), QStringLiteral("something_went_wrong"));
        } else {
            const auto* api = failureAs<ApiFailure>(result.failure());
            QVERIFY(api);
            QCOMPARE(api->messageKey(), serverKey);
            QCOMPARE(api->errorCode(), std::optional<int>(500));
        }
        QCOMPARE(entriesOf(dir), QStringList());
    }

    void theReportTellsHowFarItGot() {
        QTemporaryDir dir;
        const QByteArray pdf = "%PDF-1.7\n" + QByteArray(64 * 1024, 'p');
        network().addReply("GET", kBase + "/report/create/Hall%203", CannedReply::bytes(200, pdf));
        auto transfer = std::make_shared<TransferControl>();
        const DownloadBundlePdfParams params{"Hall 3", dir.path(), transfer};
        const auto written = awaitTask(get<DownloadBundlePdfUseCase>()->call(params));
        QVERIFY(written.isValue());
        QCOMPARE(transfer->done(), qint64(pdf.size()));
        QCOMPARE(transfer->total(), qint64(pdf.size()));
        QCOMPARE(readFile(written.value()), pdf);
    }

    // Half the report arrives, then nothing: only the cancel can end the wait.
    void aStoppedReportLeavesNothing() {
        QTemporaryDir dir;
        CannedReply half = CannedReply::bytes(200, "%PDF-1.7\n" + QByteArray(8192, 'p'));
        half.stage = CannedReply::Stage::stallBody;
        network().addReply("GET", kBase + "/report/create/Hall%203", half);
        auto transfer = std::make_shared<TransferControl>();
        TransferControl* control = transfer.get();
        QObject::connect(control, &TransferControl::progressed, control,
                         [control] { QTimer::singleShot(0, control, &TransferControl::cancel); });
        const DownloadBundlePdfParams params{"Hall 3", dir.path(), transfer};
        const auto result = awaitTask(get<DownloadBundlePdfUseCase>()->call(params), 3000);
        QVERIFY(result.isFailure());
        QVERIFY(transfer->done() > 0 && transfer->done() < transfer->total());
        QCOMPARE(entriesOf(dir), QStringList());
        // A stop is the user's doing, not a dead server: no switch, no repeat.
        QCOMPARE(network().requests().size(), 1);
        QVERIFY(apiConstants().isLocalServer());
    }

    void anUploadTellsHowFarItGotAndAStoppedOneSendsNothing() {
        QTemporaryDir dir;
        const QString file = writeFile(dir, "a.jpg", QByteArray(10000, 'a'));
        QVERIFY(!file.isEmpty());
        network().addReply("POST", "/v1/bundle", CannedReply::json(201, Json::object()));
        const BundleModel model{QStringLiteral("X"), {FileModel{file}}, BundleType::reports};
        auto transfer = std::make_shared<TransferControl>();
        QVERIFY(awaitTask(get<SaveBundleUseCase>()->call(model, transfer)).isValue());
        QCOMPARE(transfer->total(), qint64(onlyRequest().body.size()));
        QCOMPARE(transfer->done(), transfer->total());

        auto stopped = std::make_shared<TransferControl>();
        stopped->cancel();
        QVERIFY(awaitTask(get<SaveBundleUseCase>()->call(model, stopped)).isFailure());
        QCOMPARE(network().requests().size(), 1);
    }

    // The server builds the report while the client waits; the main client would give up.
    void theReportWaitsLongerThanTheMainClient() {
        bed->service(ApiServiceNames::main, HttpTimeouts{.connect = 1s, .receive = 100ms, .send = 1s});
        QTemporaryDir dir;
        network().addReply("GET", kBase + "/report/create/Hall%203",
                           CannedReply::bytes(200, "%PDF-1.4").delayed(400));
        const auto written =
            awaitTask(get<DownloadBundlePdfUseCase>()->call(DownloadBundlePdfParams{"Hall 3", dir.path()}));
        QVERIFY2(written.isValue(), written.isFailure() ? qPrintable(written.failure()->toString()) : "");
        QCOMPARE(readFile(written.value()), QByteArray("%PDF-1.4"));

        // The same wait is too long for the main client, so the report did not go through it.
        network().addReply("GET", "/v1/bundle/Hall%203",
                           CannedReply::json(200, {{"data", Json::array()}}).delayed(400));
        const auto pictures = awaitTask(get<GetSavedPicturesUseCase>()->call(QStringLiteral("Hall 3")));
        QVERIFY(pictures.isFailure());
    }

    void deletingOnePictureSendsNothing() {
        const auto result =
            awaitTask(get<DeleteApiPictureUseCase>()->call(DeleteApiPictureParams{"Hall 3", "a.jpg"}));
        QVERIFY(result.isFailure());
        QCOMPARE(network().requests().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBundleRemote)
#include "tst_bundle_remote.moc"
