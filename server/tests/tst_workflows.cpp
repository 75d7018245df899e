// Workflows: steps arrive through the bundle upload, are sorted and described, and decide
// whether a workflow is completed.
#include "bundle_helpers.h"
#include "test_images.h"
#include "test_server.h"

#include <QTest>

class WorkflowsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    std::map<std::string, ApiClient> m_clients;
    std::string m_picture;

    ApiClient& as(const std::string& role) { return m_clients.at(role); }

    // A fresh workflow with the steps a.jpg, b.jpg, c.jpg, d.jpg in that order.
    std::string workflowWithFourSteps() {
        const std::string name = std::string("ARBEITSABLAUF") + QTest::currentTestFunction() +
                                 (QTest::currentDataTag() ? std::string(" ") + QTest::currentDataTag() : "");
        BundleHelpers::upload(
            as("USER"), name,
            {{"a.jpg", m_picture}, {"b.jpg", m_picture}, {"c.jpg", m_picture}, {"d.jpg", m_picture}});
        return name;
    }

    std::string listedType(const std::string& name) {
        const auto body = as("ADMIN").get("/v1/workflow?limit=500").json();
        for (const auto& workflow : body["data"])
            if (workflow["name"] == name)
                return workflow["type"];
        return "missing";
    }

private slots:
    void initTestCase() {
        m_picture = TestImages::encoded(640, 480, "JPEG");
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->isRunning());
        for (const char* role : {"SUPER_ADMIN", "ADMIN", "USER"})
            m_clients.emplace(role, m_server->clientWithRole(role));
    }

    void uploadWithPrefixMakesWorkflowSteps() {
        const std::string name = workflowWithFourSteps();
        const auto steps = BundleHelpers::steps(as("USER"), name);
        QCOMPARE(BundleHelpers::namesOf(steps),
                 (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
        const std::vector<std::string> keys{"imageUrl", "name",       "username",   "description",
                                            "type",     "created_at", "is_trashed", "title"};
        const auto ordered = nlohmann::ordered_json::parse(
            as("USER").get("/v1/workflow/" + BundleHelpers::segment(name)).body);
        std::vector<std::string> got;
        for (const auto& [key, value] : ordered["data"][0].items())
            got.push_back(key);
        QCOMPARE(got, keys);
        QCOMPARE(jsonText(steps[0]["type"]), "uncompleted");
        QVERIFY(steps[0]["title"].is_null());
        QCOMPARE(jsonText(steps[0]["username"]), "as-USER");
        QVERIFY(BundleHelpers::listed(as("USER"), name).is_null());
        QCOMPARE(QString::fromStdString(listedType(name)), "uncompleted");
        QCOMPARE(as("USER").get("/v1/bundle/" + BundleHelpers::segment(name)).status, 404);
    }

    void sorting_data() {
        QTest::addColumn<QStringList>("sort");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("two first") << QStringList{"c.jpg", "a.jpg"}
                                   << QStringList{"c.jpg", "a.jpg", "b.jpg", "d.jpg"};
        QTest::newRow("nothing named") << QStringList{} << QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
        QTest::newRow("repeated name")
            << QStringList{"d.jpg", "d.jpg", "b.jpg"} << QStringList{"d.jpg", "b.jpg", "a.jpg", "c.jpg"};
        QTest::newRow("all reversed") << QStringList{"d.jpg", "c.jpg", "b.jpg", "a.jpg"}
                                      << QStringList{"d.jpg", "c.jpg", "b.jpg", "a.jpg"};
    }

    void sorting() {
        QFETCH(QStringList, sort);
        QFETCH(QStringList, order);
        const std::string name = workflowWithFourSteps();
        nlohmann::json names = nlohmann::json::array();
        for (const QString& step : sort)
            names.push_back(step.toStdString());
        QCOMPARE(as("ADMIN")
                     .send("PATCH", "/v1/workflow/sort/" + BundleHelpers::segment(name), {{"sort", names}})
                     .status,
                 200);
        QStringList got;
        for (const auto& step : BundleHelpers::namesOf(BundleHelpers::steps(as("USER"), name)))
            got << QString::fromStdString(step);
        QCOMPARE(got, order);
    }

    void sortingWithUnknownNameChangesNothing() {
        const std::string name = workflowWithFourSteps();
        const auto reply = as("ADMIN").send("PATCH", "/v1/workflow/sort/" + BundleHelpers::segment(name),
                                            {{"sort", {"d.jpg", "zzz.jpg"}}});
        QCOMPARE(reply.status, 404);
        QCOMPARE(QString::fromStdString(reply.errorCode()), "picture_not_found");
        QCOMPARE(BundleHelpers::namesOf(BundleHelpers::steps(as("USER"), name)),
                 (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
    }

    void describedStepsCompleteTheWorkflow() {
        const std::string name = workflowWithFourSteps();
        const std::string base = "/v1/workflow/" + BundleHelpers::segment(name) + "/";
        for (const char* step : {"a.jpg", "b.jpg", "c.jpg"})
            QCOMPARE(as("ADMIN").send("POST", base + step, {{"title", "T"}, {"description", "D"}}).status,
                     200);
        QCOMPARE(QString::fromStdString(listedType(name)), "uncompleted");
        QCOMPARE(as("ADMIN").send("POST", base + "d.jpg", {{"title", "Last"}, {"description", "   "}}).status,
                 200);
        QCOMPARE(QString::fromStdString(listedType(name)), "uncompleted");
        QCOMPARE(as("ADMIN").send("POST", base + "d.jpg", {{"description", "Done"}}).status, 200);
        QCOMPARE(QString::fromStdString(listedType(name)), "completed");
        const auto steps = BundleHelpers::steps(as("USER"), name);
        QCOMPARE(jsonText(steps[3]["title"]), "Last");
        QCOMPARE(jsonText(steps[3]["description"]), "Done");
        QCOMPARE(jsonText(steps[3]["type"]), "completed");
        const auto completed =
            as("USER").get("/v1/workflow?type=completed&filter=%7B%22type%22%3A%22completed%22%7D").json();
        QCOMPARE(BundleHelpers::namesOf(completed["data"]), std::vector<std::string>{name});
    }

    void stepTextRefusals_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown step")
            << "x.jpg" << QByteArray(R"({"title":"t"})") << 404 << "picture_not_found";
        QTest::newRow("nothing to set") << "a.jpg" << QByteArray("{}") << 400 << "missing_field";
        QTest::newRow("title as number") << "a.jpg" << QByteArray(R"({"title":5})") << 400 << "invalid_field";
        QTest::newRow("title too long")
            << "a.jpg" << QByteArray(R"({"title":")" + QByteArray(600, 't') + R"("})") << 400
            << "invalid_field";
    }

    void stepTextRefusals() {
        QFETCH(QString, picture);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        const std::string name = workflowWithFourSteps();
        const auto reply = as("ADMIN").sendRaw(
            "POST", "/v1/workflow/" + BundleHelpers::segment(name) + "/" + picture.toStdString(),
            body.toStdString(), "application/json");
        QCOMPARE(reply.status, status);
        QCOMPARE(QString::fromStdString(reply.errorCode()), code);
    }

    void uploadUnderStepNameReplacesItsPicture() {
        const std::string name = workflowWithFourSteps();
        const std::string base = "/v1/workflow/" + BundleHelpers::segment(name);
        as("ADMIN").send("POST", base + "/b.jpg", {{"title", "keep"}, {"description", "me"}});
        const auto before = BundleHelpers::steps(as("USER"), name);
        const std::string replacement = TestImages::encoded(320, 240, "JPEG");
        QCOMPARE(BundleHelpers::upload(as("ADMIN"), name, {{"b.jpg", replacement}}).status, 200);
        const auto after = BundleHelpers::steps(as("USER"), name);
        QCOMPARE(BundleHelpers::namesOf(after), BundleHelpers::namesOf(before));
        QCOMPARE(jsonText(after[1]["title"]), "keep");
        QCOMPARE(jsonText(after[1]["username"]), "as-ADMIN");
        QVERIFY(after[1]["imageUrl"] != before[1]["imageUrl"]);
        QCOMPARE(as("USER").get(ApiClient::pathOf(after[1]["imageUrl"])).body, replacement);
        QCOMPARE(as("USER").get(ApiClient::pathOf(before[1]["imageUrl"])).status, 404);
    }

    void pngSavedUnderAJpgStepReplacesThatStep() {
        const std::string name = workflowWithFourSteps();
        const std::string base = "/v1/workflow/" + BundleHelpers::segment(name);
        QCOMPARE(
            as("ADMIN").send("POST", base + "/c.jpg", {{"title", "Schritt"}, {"description", "alt"}}).status,
            200);
        const std::string edited = TestImages::encoded(200, 150, "PNG");
        QCOMPARE(BundleHelpers::upload(as("ADMIN"), name, {{"c.jpg", edited}}).status, 200);
        const auto steps = BundleHelpers::steps(as("USER"), name);
        QCOMPARE(BundleHelpers::namesOf(steps),
                 (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
        QCOMPARE(jsonText(steps[2]["title"]), "Schritt");
        const auto served = as("USER").get(ApiClient::pathOf(steps[2]["imageUrl"]));
        QCOMPARE(QString::fromStdString(served.contentType), "image/png");
        QCOMPARE(served.body, edited);
        QCOMPARE(as("ADMIN").send("POST", base + "/c.jpg", {{"description", "neu"}}).status, 200);
        QCOMPARE(
            as("ADMIN")
                .send("PATCH", "/v1/workflow/sort/" + BundleHelpers::segment(name), {{"sort", {"c.jpg"}}})
                .status,
            200);
        const auto after = BundleHelpers::steps(as("USER"), name);
        QCOMPARE(BundleHelpers::namesOf(after),
                 (std::vector<std::string>{"c.jpg", "a.jpg", "b.jpg", "d.jpg"}));
        QCOMPARE(jsonText(after[0]["description"]), "neu");
    }

    void renameKeepsThePrefix_data() {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("new prefixed name") << "ARBEITSABLAUFPruefung" << 200 << "";
        QTest::newRow("prefix dropped") << "Pruefung" << 400 << "invalid_name";
        QTest::newRow("dot dot after the prefix") << "ARBEITSABLAUF.." << 400 << "invalid_name";
        QTest::newRow("name of a bundle")
            << "ARBEITSABLAUFuploadWithPrefixMakesWorkflowSteps" << 409 << "name_taken";
    }

    void renameKeepsThePrefix() {
        QFETCH(QString, newName);
        QFETCH(int, status);
        QFETCH(QString, code);
        const std::string name = workflowWithFourSteps();
        const auto reply = as("SUPER_ADMIN")
                               .send("PATCH", "/v1/workflow/" + BundleHelpers::segment(name),
                                     {{"name", newName.toStdString()}});
        QCOMPARE(reply.status, status);
        QCOMPARE(QString::fromStdString(reply.errorCode()), code);
        const std::string now = status == 200 ? newName.toStdString() : name;
        QCOMPARE(BundleHelpers::steps(as("USER"), now).size(), 4u);
    }

    void deleteAcceptsNameWithOrWithoutPrefix_data() {
        QTest::addColumn<bool>("withPrefix");
        QTest::newRow("full name") << true;
        QTest::newRow("display name") << false;
    }

    void deleteAcceptsNameWithOrWithoutPrefix() {
        QFETCH(bool, withPrefix);
        const std::string name = workflowWithFourSteps();
        const std::string sent = withPrefix ? name : name.substr(std::string("ARBEITSABLAUF").size());
        QCOMPARE(
            as("SUPER_ADMIN").send("DELETE", "/v1/workflow/" + BundleHelpers::segment(sent), nullptr).status,
            200);
        const auto reply = as("USER").get("/v1/workflow/" + BundleHelpers::segment(name));
        QCOMPARE(reply.status, 404);
        QCOMPARE(QString::fromStdString(reply.errorCode()), "workflow_not_found");
    }

    void roleRules_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("renamed");
        QTest::newRow("user reads") << "USER"
                                    << "GET"
                                    << "" << 200 << false;
        QTest::newRow("user sorts") << "USER"
                                    << "PATCH"
                                    << "sort" << 403 << false;
        QTest::newRow("user describes") << "USER"
                                        << "POST"
                                        << "a.jpg" << 403 << false;
        QTest::newRow("user renames") << "USER"
                                      << "PATCH"
                                      << "" << 403 << false;
        QTest::newRow("admin renames") << "ADMIN"
                                       << "PATCH"
                                       << "" << 200 << true;
        QTest::newRow("admin deletes") << "ADMIN"
                                       << "DELETE"
                                       << "" << 403 << false;
        QTest::newRow("anonymous reads") << ""
                                         << "GET"
                                         << "" << 401 << false;
    }

    void roleRules() {
        QFETCH(QString, role);
        QFETCH(QString, method);
        QFETCH(QString, suffix);
        QFETCH(int, status);
        QFETCH(bool, renamed);
        const std::string name = workflowWithFourSteps();
        const std::string newName = name + " neu";
        std::string path = "/v1/workflow/" + BundleHelpers::segment(name);
        if (suffix == "sort")
            path = "/v1/workflow/sort/" + BundleHelpers::segment(name);
        else if (!suffix.isEmpty())
            path += "/" + suffix.toStdString();
        ApiClient api = role.isEmpty() ? m_server->client() : as(role.toStdString());
        const auto reply =
            api.send(method.toStdString(), path, {{"sort", {"d.jpg"}}, {"title", "x"}, {"name", newName}});
        QCOMPARE(reply.status, status);
        const auto steps = BundleHelpers::steps(as("USER"), renamed ? newName : name);
        QCOMPARE(BundleHelpers::namesOf(steps).front(), std::string("a.jpg"));
        QVERIFY(steps[0]["title"].is_null());
        QCOMPARE(as("USER").get("/v1/workflow/" + BundleHelpers::segment(renamed ? name : newName)).status,
                 404);
    }

    void listFiltersAndOrder() {
        const auto byName = as("USER").get("/v1/workflow?limit=500&sortBy=name&order=ASC").json()["data"];
        auto names = BundleHelpers::namesOf(byName);
        QVERIFY(names.size() >= 3);
        QVERIFY(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return QString::fromStdString(a).toCaseFolded() < QString::fromStdString(b).toCaseFolded();
        }));
        const auto searched = as("USER").get("/v1/workflow?search=SORTING").json()["data"];
        for (const auto& workflow : searched)
            QVERIFY(jsonText(workflow["name"]).contains("sorting"));
        QVERIFY(!searched.empty());
        QCOMPARE(as("USER").get("/v1/workflow?type=done").status, 400);
    }
};

QTEST_GUILESS_MAIN(WorkflowsTest)
#include "tst_workflows.moc"
