#include "core/api_failure.h"
#include "core/local_failure.h"
#include "core/service_registry.h"
#include "di/modules/workflow_injection_container.h"
#include "domain/modules/workflow/usecases/delete_workflow_use_case.h"
#include "domain/modules/workflow/usecases/get_all_workflows_use_case.h"
#include "domain/modules/workflow/usecases/get_workflow_use_case.h"
#include "domain/modules/workflow/usecases/rename_workflow_use_case.h"
#include "domain/modules/workflow/usecases/set_description_workflow_use_case.h"
#include "domain/modules/workflow/usecases/sort_workflow_pictures_use_case.h"
#include "support/await_task.h"
#include "support/json_compare.h"
#include "support/network_testbed.h"

#include <QLoggingCategory>
#include <QTest>

using test_support::awaitTask;

namespace {
const QString kBase = NetworkTestbed::localServer + QStringLiteral("/v1");

Json workflowJson(const char* name, const char* type = "uncompleted") {
    return Json{{"id", std::string("id-") + name}, {"name", name}, {"type", type},
                {"created_at", "2024-03-01T08:00:00Z"}, {"updated_at", "2024-03-05T10:00:00.000Z"},
                {"images", {"http://s/w/a.jpg"}}};
}

Json stepJson(const char* name) {
    return Json{{"imageUrl", std::string("http://s/w/") + name}, {"name", name}, {"username", "ivo"},
                {"type", "uncompleted"}, {"created_at", "2024-03-05T10:00:00Z"}};
}

template <typename F> const F* failureAs(const FailurePtr& failure) { return dynamic_cast<const F*>(failure.get()); }

enum class Operation { sort, rename, describe, remove };

// Names that must survive the trip into a path as one segment each.
struct AwkwardName {
    const char* row;
    QString name;
    QString encoded;
};
const QList<AwkwardName> kNames{
    {"spaces", QStringLiteral("ARBEITSABLAUFPumpe tauschen"), QStringLiteral("ARBEITSABLAUFPumpe%20tauschen")},
    {"slash", QStringLiteral("ARBEITSABLAUFA/B"), QStringLiteral("ARBEITSABLAUFA%2FB")},
    {"percent", QStringLiteral("ARBEITSABLAUF100%"), QStringLiteral("ARBEITSABLAUF100%25")},
    {"non-ASCII", QStringLiteral("ARBEITSABLAUFÖlwechsel čvor"),
     QStringLiteral("ARBEITSABLAUF%C3%96lwechsel%20%C4%8Dvor")},
    {"no prefix", QStringLiteral("Lager"), QStringLiteral("Lager")},
};
} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(WorkflowType)

class TestWorkflowRemote : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NetworkTestbed> bed;
    FakeNetworkAccessManager& network() { return *bed->fake(); }
    template <typename T> std::shared_ptr<T> get() { return ServiceRegistry::instance().get<T>(); }

    RecordedRequest onlyRequest() {
        if (network().requests().size() != 1)
            qWarning("expected one request, saw %lld", qlonglong(network().requests().size()));
        return network().requests().value(0);
    }

    Result<QList<WorkflowEntity>> list(std::optional<QString> search, WorkflowType type,
                                       InfinitePaginationParams paging = {50, 1}) {
        const GetAllWorkflowsParams params{std::move(search), type};
        return awaitTask(get<GetAllWorkflowsUseCase>()->call(params, paging));
    }

private Q_SLOTS:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false")); }
    void init() {
        bed = std::make_unique<NetworkTestbed>();
        bed->sessions().setToken(QStringLiteral("a.eyJzdWIiOiIxIn0.c"));
        workflowInjectionContainer(ServiceRegistry::instance());
    }
    void cleanup() { bed.reset(); }

    void listQuery_data() {
        QTest::addColumn<int>("searchKind"); // 0: null, 1: empty, 2: text
        QTest::addColumn<WorkflowType>("type");
        QTest::addColumn<QStringList>("keys");
        const QStringList plain{"type", "filter", "sortBy", "order", "limit", "page"};
        const QStringList searched{"type", "search", "filter", "sortBy", "order", "limit", "page"};
        QTest::newRow("null search, completed") << 0 << WorkflowType::completed << plain;
        QTest::newRow("empty search, uncompleted") << 1 << WorkflowType::uncompleted << plain;
        QTest::newRow("search, completed") << 2 << WorkflowType::completed << searched;
        QTest::newRow("search, uncompleted") << 2 << WorkflowType::uncompleted << searched;
    }
    void listQuery() {
        QFETCH(int, searchKind);
        QFETCH(WorkflowType, type);
        QFETCH(QStringList, keys);
        const QString text = QStringLiteral("Öl 50% a/b&x=1 #2");
        const std::optional<QString> search =
            searchKind == 0 ? std::nullopt : std::optional<QString>(searchKind == 1 ? QString() : text);
        network().addReply("GET", "/v1/workflow",
                           CannedReply::json(200, {{"data", {workflowJson("Z", "completed"), workflowJson("A")}}}));
        const auto page = list(search, type, {25, 4});
        QVERIFY(page.isValue());
        QCOMPARE(page.value().size(), 2);
        // The server's order, and each workflow's own kind.
        QCOMPARE(page.value().at(0).name, QStringLiteral("Z"));
        QCOMPARE(page.value().at(0).type, WorkflowType::completed);
        QCOMPARE(page.value().at(1).name, QStringLiteral("A"));
        QCOMPARE(page.value().at(1).type, WorkflowType::uncompleted);

        const RecordedRequest request = onlyRequest();
        const QString kind = workflowTypeName(type);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.url.toString(QUrl::RemoveQuery), kBase + QStringLiteral("/workflow"));
        QCOMPARE(request.queryKeys(), keys);
        QCOMPARE(request.queryValue(QStringLiteral("type")), kind);
        QCOMPARE(request.queryValue(QStringLiteral("search")), searchKind == 2 ? text : QString());
        QCOMPARE(request.queryValue(QStringLiteral("filter")), QStringLiteral(R"({"type":"%1"})").arg(kind));
        QCOMPARE(request.queryValue(QStringLiteral("sortBy")), QStringLiteral("updated_at"));
        QCOMPARE(request.queryValue(QStringLiteral("order")), QStringLiteral("DESC"));
        QCOMPARE(request.queryValue(QStringLiteral("limit")), QStringLiteral("25"));
        QCOMPARE(request.queryValue(QStringLiteral("page")), QStringLiteral("4"));
    }

    void stepsAreFetchedByTheServersName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("encoded");
        for (const AwkwardName& n : kNames)
            QTest::newRow(n.row) << n.name << n.encoded;
    }
    void stepsAreFetchedByTheServersName() {
        QFETCH(QString, name);
        QFETCH(QString, encoded);
        network().addReply("GET", "/v1/workflow/" + encoded,
                           CannedReply::json(200, {{"data", {stepJson("c.jpg"), stepJson("a.jpg"), stepJson("b.jpg")}}}));
        const auto steps = awaitTask(get<GetWorkflowUseCase>()->call(name));
        QVERIFY(steps.isValue());
        QStringList order;
        for (const WorkflowPictureEntity& step : steps.value())
            order << step.name;
        QCOMPARE(order, (QStringList{"c.jpg", "a.jpg", "b.jpg"}));
        QCOMPARE(steps.value().at(0).description, std::nullopt);

        const RecordedRequest request = onlyRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.encodedPath(), "/v1/workflow/" + encoded);
        QVERIFY(request.queryKeys().isEmpty());
        QCOMPARE(network().unmatched(), 0);
    }

    void changesSendTheirBodies_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body"); // JSON; empty: no body
        // Built, not written as a raw literal: moc does not read escaped quotes in raw strings.
        const QByteArray describeBody = QByteArray::fromStdString(
            Json{{"description", "Schraube \"M8\" lösen"}, {"title", ""}}.dump());
        const QString pictureEncoded = QStringLiteral("b%20%282%29%2F%C3%A4%25.jpg");
        for (const AwkwardName& n : kNames) {
            QTest::addRow("sort, %s", n.row) << Operation::sort << n.name << QByteArray("PATCH")
                                             << "/v1/workflow/sort/" + n.encoded
                                             << QByteArray(R"({"sort":["c.jpg","b (2)/ä%.jpg","a.jpg"]})");
            QTest::addRow("rename, %s", n.row) << Operation::rename << n.name << QByteArray("PATCH")
                                               << "/v1/workflow/" + n.encoded
                                               << QByteArray(R"({"name":"ARBEITSABLAUFNeu / 2"})");
            QTest::addRow("describe, %s", n.row)
                << Operation::describe << n.name << QByteArray("POST")
                << "/v1/workflow/" + n.encoded + "/" + pictureEncoded
                << describeBody;
            QTest::addRow("delete, %s", n.row) << Operation::remove << n.name << QByteArray("DELETE")
                                               << "/v1/workflow/" + n.encoded << QByteArray();
        }
    }
    void changesSendTheirBodies() {
        QFETCH(Operation, operation);
        QFETCH(QString, name);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        network().addReply(method, path, CannedReply::json(200, {{"message", "ok"}}));
        const QString picture = QStringLiteral("b (2)/ä%.jpg");
        VoidResult result;
        switch (operation) {
        case Operation::sort:
            result = awaitTask(get<SortWorkflowPicturesUseCase>()->call(
                SortWorkflowPicturesParams{name, {QStringLiteral("c.jpg"), picture, QStringLiteral("a.jpg")}}));
            break;
        case Operation::rename:
            result = awaitTask(
                get<RenameWorkflowUseCase>()->call(RenameWorkflowParams{name, QStringLiteral("ARBEITSABLAUFNeu / 2")}));
            break;
        case Operation::describe:
            result = awaitTask(get<SetDescriptionWorkflowUseCase>()->call(
                SetDescriptionWorkflowsParams{QStringLiteral("Schraube \"M8\" lösen"), name, picture, QString()}));
            break;
        case Operation::remove:
            result = awaitTask(get<DeleteWorkflowUseCase>()->call(name));
            break;
        }
        QVERIFY(result.isValue());
        const RecordedRequest request = onlyRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.encodedPath(), path);
        QVERIFY(request.queryKeys().isEmpty());
        QCOMPARE(network().unmatched(), 0);
        if (body.isEmpty())
            QVERIFY2(request.body.isEmpty() || request.body == "null", request.body.constData());
        else
            QCOMPARE_JSON(request.jsonBody(), Json::parse(body.toStdString()));
    }

    void refusalsCarryTheServersKey_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("status");
        QTest::newRow("rename 409") << Operation::rename << 409;
        QTest::newRow("sort 400") << Operation::sort << 400;
        QTest::newRow("describe 404") << Operation::describe << 404;
        QTest::newRow("delete 422") << Operation::remove << 422;
    }
    void refusalsCarryTheServersKey() {
        QFETCH(Operation, operation);
        QFETCH(int, status);
        const CannedReply refusal = CannedReply::json(
            status, {{"message", "No"}, {"details", {{"error", "workflow_refused"}, {"message", "No"}}}});
        for (const char* method : {"PATCH", "POST", "DELETE"})
            network().addReply(method, "/v1/workflow/W", refusal);
        network().addReply("PATCH", "/v1/workflow/sort/W", refusal);
        VoidResult result;
        switch (operation) {
        case Operation::sort:
            result = awaitTask(get<SortWorkflowPicturesUseCase>()->call(SortWorkflowPicturesParams{"W", {"a.jpg"}}));
            break;
        case Operation::rename:
            result = awaitTask(get<RenameWorkflowUseCase>()->call(RenameWorkflowParams{"W", "V"}));
            break;
        case Operation::describe:
            network().addReply("POST", "/v1/workflow/W/a.jpg", refusal);
            result = awaitTask(
                get<SetDescriptionWorkflowUseCase>()->call(SetDescriptionWorkflowsParams{"d", "W", "a.jpg", "t"}));
            break;
        case Operation::remove:
            result = awaitTask(get<DeleteWorkflowUseCase>()->call(QStringLiteral("W")));
            break;
        }
        QCOMPARE(network().unmatched(), 0);
        const auto* api = failureAs<ApiFailure>(result.failure());
        QVERIFY(api);
        QCOMPARE(api->messageKey(), QStringLiteral("apiError_workflow_refused"));
        QCOMPARE(api->errorCode(), std::optional<int>(status));
    }

    void listRefusalCarriesTheServersKey() {
        network().addReply("GET", "/v1/workflow",
                           CannedReply::json(401, {{"message", "Unauthorized"},
                                                   {"details", {{"error", "unauthorized"}}}}));
        network().addReply("GET", "/v1/workflow/W",
                           CannedReply::json(404, {{"message", "Gone"}, {"details", {{"error", "not_found"}}}}));
        const auto page = list(std::nullopt, WorkflowType::completed);
        const auto* api = failureAs<ApiFailure>(page.failure());
        QVERIFY(api);
        QCOMPARE(api->messageKey(), QStringLiteral("apiError_unauthorized"));
        const auto steps = awaitTask(get<GetWorkflowUseCase>()->call(QStringLiteral("W")));
        const auto* stepsApi = failureAs<ApiFailure>(steps.failure());
        QVERIFY(stepsApi);
        QCOMPARE(stepsApi->messageKey(), QStringLiteral("apiError_not_found"));
    }

    void aBadReplyFailsWhole_data() {
        QTest::addColumn<bool>("steps");
        QTest::addColumn<QByteArray>("body");
        const auto dumped = [](const Json& json) { return QByteArray::fromStdString(json.dump()); };
        Json noUser = stepJson("b.jpg");
        noUser.erase("username");
        Json badDate = workflowJson("B");
        badDate["updated_at"] = "soon";
        Json noImages = workflowJson("B");
        noImages.erase("images");
        QTest::newRow("step without username")
            << true << dumped(Json{{"data", {stepJson("a.jpg"), noUser, stepJson("c.jpg")}}});
        QTest::newRow("steps data not a list") << true << dumped(Json{{"data", stepJson("a.jpg")}});
        QTest::newRow("steps not JSON") << true << QByteArray("<html>");
        QTest::newRow("workflow with a broken date") << false << dumped(Json{{"data", {workflowJson("A"), badDate}}});
        QTest::newRow("workflow without images") << false << dumped(Json{{"data", {noImages}}});
        QTest::newRow("no data") << false << QByteArray("{}");
        QTest::newRow("data null") << false << QByteArray(R"({"data":null})");
    }
    void aBadReplyFailsWhole() {
        QFETCH(bool, steps);
        QFETCH(QByteArray, body);
        if (steps) {
            network().addReply("GET", "/v1/workflow/W", CannedReply::text(200, body));
            const auto result = awaitTask(get<GetWorkflowUseCase>()->call(QStringLiteral("W")));
            QVERIFY(result.isFailure());
            QVERIFY(failureAs<LocalFailure>(result.failure()));
        } else {
            network().addReply("GET", "/v1/workflow", CannedReply::text(200, body));
            const auto result = list(QStringLiteral("x"), WorkflowType::uncompleted);
            QVERIFY(result.isFailure());
            QVERIFY(failureAs<LocalFailure>(result.failure()));
        }
    }
};

QTEST_GUILESS_MAIN(TestWorkflowRemote)
#include "tst_workflow_remote.moc"
