// The bundle, workflow and user lists on a data set made by the fill tool: every page, sort,
// filter and search answers exactly what the plain reference query answers, on the filled
// folder and again after changes through the API, so the counts the lists sort and filter by
// stay true on every kind of write.
#include "app/zelmo_server.h"
#include "base/iso_time.h"
#include "base/secure_random.h"
#include "bundle_helpers.h"
#include "db/database.h"
#include "db/schema.h"
#include "db/sqlite_connection.h"
#include "fill/data_fill.h"
#include "list_reference.h"
#include "test_images.h"
#include "test_server.h"

#include <QTest>
#include <random>

using zserver::BundleListQuery;
using zserver::BundleRow;

namespace {

struct FolderCase {
    std::string label;
    std::string path;
    BundleListQuery query;
};

struct UserCase {
    std::string label;
    std::string path;
    zserver::UserQuery query;
};

const std::array<std::pair<const char*, BundleListQuery::SortKey>, 4> Sorts{{
    {"updated_at", BundleListQuery::SortKey::UpdatedAt},
    {"created_at", BundleListQuery::SortKey::CreatedAt},
    {"name", BundleListQuery::SortKey::Name},
    {"count", BundleListQuery::SortKey::Count},
}};

std::string queryValue(const std::string& text) {
    return BundleHelpers::segment(text);
}

std::optional<std::string> folded(const std::string& search) {
    if (search.empty())
        return std::nullopt;
    return QString::fromStdString(search).toCaseFolded().toStdString();
}

std::optional<std::string> timeOf(const nlohmann::json& filter, const char* key) {
    if (!filter.contains(key))
        return std::nullopt;
    return zserver::IsoTime::format(*zserver::IsoTime::parse(filter[key].get<std::string>()));
}

// One list request and the conditions the server should read from it.
FolderCase folderCase(BundleRow::Kind kind, const std::string& search, const nlohmann::json& filter,
                      std::size_t sort, bool descending, int limit, int page) {
    FolderCase item;
    const bool workflows = kind == BundleRow::Kind::Workflow;
    item.label = std::string(workflows ? "workflows" : "bundles") + " search=" + search +
                 " filter=" + filter.dump() + " " + Sorts[sort].first + (descending ? " DESC" : " ASC") +
                 " limit=" + std::to_string(limit) + " page=" + std::to_string(page);
    item.path = std::string(workflows ? "/v1/workflow?" : "/v1/bundle?") +
                (search.empty() ? "" : "search=" + queryValue(search) + "&") +
                "filter=" + queryValue(filter.dump()) + "&sortBy=" + Sorts[sort].first +
                "&order=" + (descending ? "DESC" : "ASC") + "&limit=" + std::to_string(limit) +
                "&page=" + std::to_string(page);
    BundleListQuery& query = item.query;
    query.kind = kind;
    query.search = folded(search);
    query.sortKey = Sorts[sort].second;
    query.descending = descending;
    query.limit = limit;
    query.offset = (page - 1) * limit;
    if (workflows) {
        if (filter.contains("type"))
            query.completed = filter["type"] == "completed";
        return item;
    }
    query.changedFrom = timeOf(filter, "startDate");
    query.changedTo = timeOf(filter, "endDate");
    if (filter.contains("countFrom"))
        query.countFrom = filter["countFrom"].get<int>();
    if (filter.contains("countTo"))
        query.countTo = filter["countTo"].get<int>();
    if (filter.contains("hasBroken"))
        query.hasBroken = filter["hasBroken"].get<bool>();
    return item;
}

// Every sort in both directions for each condition, and pages beyond the first for some.
std::vector<FolderCase> casesOf(BundleRow::Kind kind,
                                const std::vector<std::pair<std::string, nlohmann::json>>& conditions) {
    std::vector<FolderCase> cases;
    for (const auto& [search, filter] : conditions) {
        for (std::size_t sort = 0; sort < Sorts.size(); ++sort)
            for (const bool descending : {true, false})
                cases.push_back(folderCase(kind, search, filter, sort, descending, 50, 1));
        for (const auto& [limit, page] : {std::pair{7, 3}, std::pair{1000, 2}, std::pair{13, 2}})
            cases.push_back(folderCase(kind, search, filter, 0, true, limit, page));
    }
    for (int page = 1; page <= 6; ++page)
        cases.push_back(folderCase(kind, "", nlohmann::json::object(), 3, true, 50, page));
    return cases;
}

std::vector<FolderCase> bundleCases() {
    using nlohmann::json;
    const json none = json::object();
    const json reports{{"type", "reports"}};
    const json days{{"startDate", "2024-04-20T00:00:00.000Z"}, {"endDate", "2024-04-26T23:59:59.000Z"}};
    return casesOf(BundleRow::Kind::Bundle, {{"", none},
                                             {"", reports},
                                             {"ger", reports},
                                             {"xyl", none},
                                             {"la", none},
                                             {"ÖL", none},
                                             {"10012", none},
                                             {"– 10", none},
                                             {"– 100", none},
                                             {"ß", none},
                                             {"\"süd\" (", none},
                                             {"a*b", none},
                                             {"ge_", none},
                                             {"10%", none},
                                             {"", days},
                                             {"", {{"countFrom", 3}, {"countTo", 6}, {"type", "reports"}}},
                                             {"", {{"hasBroken", true}}},
                                             {"", {{"hasBroken", false}}},
                                             {"ger", {{"hasBroken", true}, {"countFrom", 1}, {"countTo", 9}}},
                                             {"e", days}});
}

std::vector<FolderCase> workflowCases() {
    using nlohmann::json;
    return casesOf(BundleRow::Kind::Workflow, {{"", json::object()},
                                               {"", {{"type", "completed"}}},
                                               {"", {{"type", "uncompleted"}}},
                                               {"mont", json::object()},
                                               {"ung", {{"type", "uncompleted"}}},
                                               {"1000", json::object()}});
}

std::vector<UserCase> userCases() {
    using nlohmann::json;
    const std::vector<std::pair<std::string, json>> conditions{
        {"", json::object()},
        {"user.00001", json::object()},
        {"XAMPLE", json::object()},
        {"l.u", {{"role", "USER"}}},
        {"", {{"role", "ADMIN"}}},
        {"", {{"role", "SUPER_ADMIN"}}},
        {"", {{"startDate", "2023-09-01T00:00:00.000Z"}, {"endDate", "2024-02-01T00:00:00.000Z"}}},
        {"as-", json::object()},
        {"er", json::object()}};
    std::vector<UserCase> cases;
    for (const auto& [search, filter] : conditions) {
        for (const auto& [limit, page] :
             {std::pair{20, 1}, std::pair{20, 2}, std::pair{7, 4}, std::pair{1000, 1}}) {
            UserCase item;
            item.label = "users search=" + search + " filter=" + filter.dump() +
                         " limit=" + std::to_string(limit) + " page=" + std::to_string(page);
            item.path = "/v1/user?" + (search.empty() ? "" : "search=" + queryValue(search) + "&") +
                        "filter=" + queryValue(filter.dump()) + "&limit=" + std::to_string(limit) +
                        "&page=" + std::to_string(page);
            item.query.search = folded(search);
            if (filter.contains("role"))
                item.query.role = zserver::RoleText::parse(filter["role"].get<std::string>());
            item.query.activeFrom = timeOf(filter, "startDate");
            item.query.activeTo = timeOf(filter, "endDate");
            item.query.limit = limit;
            item.query.offset = (page - 1) * limit;
            cases.push_back(item);
        }
    }
    return cases;
}

// Empty when the server's page equals the reference page, else what differs.
std::string folderMismatch(TestServer& server, ApiClient& admin, const FolderCase& item) {
    const auto reply = admin.get(item.path);
    if (reply.status != 200)
        return "status " + std::to_string(reply.status) + ": " + reply.body;
    const nlohmann::json listed = reply.json()["data"];
    std::vector<zserver::BundleSummary> expected;
    {
        auto connection = server.server().database().acquire();
        expected = ListReference::folders(*connection, item.query);
    }
    if (listed.size() != expected.size())
        return "listed " + std::to_string(listed.size()) + ", expected " + std::to_string(expected.size());
    const bool workflows = item.query.kind == BundleRow::Kind::Workflow;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& want = expected[i];
        nlohmann::json wanted{
            {"id", want.bundle.id}, {"name", want.bundle.name}, {"updated_at", want.bundle.updatedAt}};
        if (workflows) {
            wanted["type"] = want.isCompletedWorkflow() ? "completed" : "uncompleted";
            wanted["created_at"] = want.bundle.createdAt;
        } else {
            wanted["count"] = want.count;
            wanted["hasBroken"] = want.broken;
            wanted["is_trashed_images"] = want.trashed;
            wanted["is_solved"] = want.isSolved() ? 1 : 0;
        }
        nlohmann::json got = listed[i];
        if (got["images"].size() != std::size_t(want.count))
            return "row " + std::to_string(i) + " has " + std::to_string(got["images"].size()) + " images";
        got.erase("images");
        if (got != wanted)
            return "row " + std::to_string(i) + ": " + got.dump() + " instead of " + wanted.dump();
    }
    return {};
}

std::string userMismatch(TestServer& server, ApiClient& admin, const UserCase& item) {
    const auto reply = admin.get(item.path);
    if (reply.status != 200)
        return "status " + std::to_string(reply.status);
    std::vector<std::string> listed;
    const nlohmann::json body = reply.json();
    for (const auto& user : body["data"])
        listed.push_back(user["id"]);
    auto connection = server.server().database().acquire();
    const auto expected = ListReference::users(*connection, item.query);
    return listed == expected ? std::string() : "the users or their order differ";
}

// The first case of all three lists whose page differs from the reference, with what differs;
// empty when none does.
std::string firstMismatch(TestServer& server, ApiClient& admin) {
    auto cases = bundleCases();
    const auto workflows = workflowCases();
    cases.insert(cases.end(), workflows.begin(), workflows.end());
    for (const FolderCase& item : cases)
        if (const std::string mismatch = folderMismatch(server, admin, item); !mismatch.empty())
            return item.label + ": " + mismatch;
    for (const UserCase& item : userCases())
        if (const std::string mismatch = userMismatch(server, admin, item); !mismatch.empty())
            return item.label + ": " + mismatch;
    return {};
}

// One row per case, named by its request.
template <typename Case> void addRows(const std::vector<Case>& cases) {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].label.c_str()) << int(i);
}

// A folder as the server before kept counts left it, with folders, pictures in every state and
// steps with and without texts: the upgrade must fill in the counts and the name index.
void writeOlderFolder(const std::string& dataDir) {
    zserver::SqliteConnection connection(dataDir + "/zelmo.db");
    zserver::Schema::migrate(connection, 2);
    std::mt19937 random(5);
    for (int index = 0; index < 40; ++index) {
        const std::string name = "Fill.User.0000" + std::to_string(index);
        auto user =
            connection.prepare("INSERT INTO users (id, username, username_key, email, role, last_activity, "
                               "created_at) VALUES (?,?,?,?,?,?,?)");
        user.bindAll(zserver::SecureRandom::hexId(), name,
                     QString::fromStdString(name).toCaseFolded().toStdString(),
                     index % 3 == 0 ? std::nullopt : std::optional<std::string>(name + "@Example.com"),
                     index % 7 == 0 ? "ADMIN" : "USER",
                     "2023-1" + std::to_string(index % 3) + "-01T00:00:00.000Z", "2023-01-01T00:00:00.000Z");
        user.run();
    }
    for (int index = 0; index < 80; ++index) {
        const bool workflow = index % 5 == 0;
        const std::string id = zserver::SecureRandom::hexId();
        const std::string time = "2024-03-" + std::to_string(10 + index % 18) + "T10:00:00.000Z";
        auto folder = connection.prepare(
            "INSERT INTO bundles (id, name, kind, created_at, updated_at) VALUES (?,?,?,?,?)");
        folder.bindAll(id,
                       workflow ? zserver::DataFill::workflowName(index, 3)
                                : zserver::DataFill::bundleName(index, 3),
                       workflow ? "workflow" : "bundle", time, time);
        folder.run();
        for (int position = 0; position < int(random() % 7); ++position) {
            const std::string file = zserver::SecureRandom::hexId();
            auto fileRow =
                connection.prepare("INSERT INTO files (id, format, bytes, width, height, created_at) "
                                   "VALUES (?, 'jpeg', 100, 10, 10, ?)");
            fileRow.bindAll(file, time);
            fileRow.run();
            auto picture = connection.prepare(
                "INSERT INTO pictures (bundle_id, name, file_id, broke, solved, trashed, position, title, "
                "description, created_at) VALUES (?,?,?,?,?,?,?,?,?,?)");
            const bool texts = random() % 3 != 0;
            picture.bindAll(id, "p" + std::to_string(position) + ".jpg", file, int(random() % 3 == 0),
                            int(random() % 2), int(random() % 6 == 0), position,
                            texts ? std::optional<std::string>("Titel") : std::nullopt,
                            texts ? std::optional<std::string>(" Text ") : std::nullopt, time);
            picture.run();
        }
    }
}

} // namespace

class ListContractTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ApiClient> m_admin;

    nlohmann::json bundlePage(const std::string& filter) {
        return m_admin->get("/v1/bundle?limit=1000&filter=" + queryValue(filter)).json()["data"];
    }

    // Every kind of write that changes what the lists count: archive and restore, solving one
    // picture and a whole bundle, uploads (broken ones too) to old and new folders, renames,
    // deletion, step texts that complete a workflow and a new step that un-completes one.
    void changeThroughTheApi() {
        const std::string jpeg = TestImages::encoded(320, 240, "JPEG");
        const nlohmann::json withBroken = bundlePage(R"({"hasBroken":true,"countFrom":3})");
        QVERIFY(withBroken.size() >= 6);
        std::vector<std::string> names = BundleHelpers::namesOf(withBroken);

        const auto archived = BundleHelpers::pictures(*m_admin, names[0]);
        const std::vector<std::string> two{archived[0]["name"], archived[1]["name"]};
        QCOMPARE(m_admin->send("POST", "/v1/trash/" + BundleHelpers::segment(names[0]), {{"file_name", two}})
                     .status,
                 200);
        QCOMPARE(m_admin
                     ->send("POST", "/v1/trash/restore/" + BundleHelpers::segment(names[0]),
                            {{"file_name", {two[0]}}})
                     .status,
                 200);
        for (const auto& picture : BundleHelpers::pictures(*m_admin, names[1], R"({"is_trashed":false})"))
            if (picture["broke"] == true && picture["is_solved"] == false) {
                const std::string path = "/v1/bundle/solve/" + BundleHelpers::segment(names[1]) + "/" +
                                         BundleHelpers::segment(picture["name"]);
                QCOMPARE(m_admin->send("POST", path, nlohmann::json::object()).status, 200);
                break;
            }
        QCOMPARE(m_admin
                     ->send("POST", "/v1/bundle/solve/" + BundleHelpers::segment(names[2]),
                            nlohmann::json::object())
                     .status,
                 200);
        QCOMPARE(BundleHelpers::upload(*m_admin, names[3], {{"a.jpg", jpeg}, {"b.jpg", jpeg}}, true).status,
                 200);
        QCOMPARE(BundleHelpers::upload(*m_admin, "Lager \"Süd\" (alt)*", {{"c.jpg", jpeg}}).status, 201);
        QCOMPARE(BundleHelpers::upload(*m_admin, "Lager leer", {}).status, 201);
        QCOMPARE(BundleHelpers::upload(*m_admin, "Eilauftrag Xylo – 7", {{"d.jpg", jpeg}}).status, 201);
        QCOMPARE(m_admin
                     ->send("PATCH", "/v1/bundle/" + BundleHelpers::segment(names[4]),
                            {{"name", "ÖL Nachtrag 10012"}})
                     .status,
                 200);
        QCOMPARE(
            m_admin
                ->send("DELETE", "/v1/bundle/" + BundleHelpers::segment(names[5]), nlohmann::json::object())
                .status,
            200);

        const auto open =
            m_admin->get("/v1/workflow?limit=1000&filter=" + queryValue(R"({"type":"uncompleted"})"))
                .json()["data"];
        const auto done =
            m_admin->get("/v1/workflow?limit=1000&filter=" + queryValue(R"({"type":"completed"})"))
                .json()["data"];
        QVERIFY(!open.empty() && !done.empty());
        const std::string unfinished = open[0]["name"];
        for (const auto& step : BundleHelpers::steps(*m_admin, unfinished)) {
            const std::string path = "/v1/workflow/" + BundleHelpers::segment(unfinished) + "/" +
                                     BundleHelpers::segment(step["name"]);
            QCOMPARE(
                m_admin->send("POST", path, {{"title", "Titel"}, {"description", "Beschreibung"}}).status,
                200);
        }
        QCOMPARE(BundleHelpers::upload(*m_admin, done[0]["name"], {{"neu.jpg", jpeg}}).status, 200);
    }

private slots:
    void initTestCase() {
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->isRunning());
        zserver::FillOptions options;
        // More bundles than the search index counts as few, so that a search found in most names
        // walks the list instead.
        options.bundles = 2100;
        options.pictures = {0, 5};
        options.workflows = 45;
        options.steps = {0, 8};
        options.users = 130;
        options.days = 20;
        options.seed = 11;
        options.now = *zserver::IsoTime::parse("2024-05-01T12:00:00.000Z");
        const auto summary = zserver::DataFill(m_server->server(), options).run();
        QCOMPARE(summary.bundles, 2100);
        m_admin = std::make_unique<ApiClient>(m_server->clientWithRole("SUPER_ADMIN"));
    }

    // The conditions of the tables select some rows and not all, so agreeing with the reference
    // means something.
    void conditionsSelectSome_data() {
        QTest::addColumn<QString>("query");
        QTest::newRow("place") << "search=ger";
        QTest::newRow("folded") << "search=%C3%96L";
        QTest::newRow("number") << "search=10012";
        QTest::newRow("two characters") << "search=la";
        QTest::newRow("one character") << "search=%C3%9F";
        QTest::newRow("days")
            << "filter=" +
                   QString::fromStdString(queryValue(
                       R"({"startDate":"2024-04-20T00:00:00.000Z","endDate":"2024-04-26T23:59:59.000Z"})"));
        QTest::newRow("counts") << "filter=" +
                                       QString::fromStdString(queryValue(R"({"countFrom":3,"countTo":6})"));
        QTest::newRow("broken") << "filter=" + QString::fromStdString(queryValue(R"({"hasBroken":true})"));
    }

    void conditionsSelectSome() {
        QFETCH(QString, query);
        const auto rows = m_admin->get("/v1/bundle?limit=1000&" + query.toStdString()).json()["data"].size();
        QVERIFY2(rows > 0 && rows < 1000, std::to_string(rows).c_str());
    }

    void bundleLists_data() { addRows(bundleCases()); }

    void bundleLists() {
        QFETCH(int, index);
        const std::string mismatch = folderMismatch(*m_server, *m_admin, bundleCases()[std::size_t(index)]);
        QVERIFY2(mismatch.empty(), mismatch.c_str());
    }

    void workflowLists_data() { addRows(workflowCases()); }

    void workflowLists() {
        QFETCH(int, index);
        const std::string mismatch = folderMismatch(*m_server, *m_admin, workflowCases()[std::size_t(index)]);
        QVERIFY2(mismatch.empty(), mismatch.c_str());
    }

    void userLists_data() { addRows(userCases()); }

    void userLists() {
        QFETCH(int, index);
        const std::string mismatch = userMismatch(*m_server, *m_admin, userCases()[std::size_t(index)]);
        QVERIFY2(mismatch.empty(), mismatch.c_str());
    }

    void listsAfterChanges() {
        changeThroughTheApi();
        if (QTest::currentTestFailed())
            return;
        const std::string mismatch = firstMismatch(*m_server, *m_admin);
        QVERIFY2(mismatch.empty(), mismatch.c_str());
    }

    void upgradedFolderListsTheSame() {
        if (TestDatabase::postgres())
            QSKIP("the older folders are SQLite files; PostgreSQL databases start at the current schema");
        TestServer older(nlohmann::json::object(), writeOlderFolder);
        QVERIFY(older.isRunning());
        ApiClient admin = older.clientWithRole("SUPER_ADMIN");
        const std::string mismatch = firstMismatch(older, admin);
        QVERIFY2(mismatch.empty(), mismatch.c_str());
        QVERIFY(!admin.get("/v1/bundle?search=ger&limit=100").json()["data"].empty());
        QCOMPARE(admin.get("/v1/user?search=xample&limit=100").json()["data"].size(), 26u);
    }
};

QTEST_MAIN(ListContractTest)
#include "tst_list_contract.moc"
