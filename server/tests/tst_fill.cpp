// zelmo-fill: its command line, the same data set from the same seed, pictures as links that
// outlive one another, and a folder filled only once.
#include "app/zelmo_server.h"
#include "base/iso_time.h"
#include "demo/demo_seeder.h"
#include "bundle_helpers.h"
#include "fill/data_fill.h"
#include "fill/fill_options.h"
#include "test_images.h"
#include "test_server.h"

#include <QDir>
#include <QTest>
#include <future>
#include <sys/stat.h>

using namespace zserver;

namespace {

FillOptions small() {
    FillOptions options;
    options.bundles = 30;
    options.pictures = {0, 6};
    options.workflows = 4;
    options.users = 5;
    options.seed = 42;
    options.now = *IsoTime::parse("2024-02-01T08:00:00.000Z");
    return options;
}

// What a data set is made of, without the random ids: name, times and counts of every folder.
std::vector<std::string> contentsOf(ApiClient& api) {
    std::vector<std::string> rows;
    for (const char* list :
         {"/v1/bundle?limit=1000&sortBy=name&order=ASC", "/v1/workflow?limit=1000&sortBy=name&order=ASC"}) {
        const nlohmann::json body = api.get(list).json();
        for (const auto& folder : body["data"])
            rows.push_back(folder["name"].get<std::string>() + " " + folder.value("updated_at", "") + " " +
                           folder.value("created_at", "") + " " + std::to_string(folder["images"].size()) +
                           " " + folder.value("type", "") + std::to_string(folder.value("hasBroken", 0)) +
                           std::to_string(folder.value("is_trashed_images", 0)));
    }
    return rows;
}

int linksOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? int(info.st_nlink) : 0;
}

} // namespace

class FillTest : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("bundles");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("defaults") << QStringList{"--data", "d"} << true << 0 << 0 << 12;
        QTest::newRow("range") << QStringList{"--data", "d", "--bundles", "100000", "--pictures", "0-6"}
                               << true << 100000 << 0 << 6;
        QTest::newRow("exact count") << QStringList{"--data", "d", "--bundles", "1", "--pictures", "10000"}
                                     << true << 1 << 10000 << 10000;
        QTest::newRow("no folder") << QStringList{"--bundles", "3"} << false << 0 << 0 << 0;
        QTest::newRow("range upside down")
            << QStringList{"--data", "d", "--pictures", "6-2"} << false << 0 << 0 << 0;
        QTest::newRow("negative") << QStringList{"--data", "d", "--bundles", "-1"} << false << 0 << 0 << 0;
        QTest::newRow("not a number")
            << QStringList{"--data", "d", "--users", "many"} << false << 0 << 0 << 0;
        QTest::newRow("no days") << QStringList{"--data", "d", "--days", "0"} << false << 0 << 0 << 0;
        QTest::newRow("time without a date")
            << QStringList{"--data", "d", "--now", "noon"} << false << 0 << 0 << 0;
        QTest::newRow("value missing") << QStringList{"--data", "d", "--seed"} << false << 0 << 0 << 0;
        QTest::newRow("unknown") << QStringList{"--data", "d", "--colour", "red"} << false << 0 << 0 << 0;
    }

    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, valid);
        std::string error;
        const auto options = FillOptions::parse(QStringList{"zelmo-fill"} + arguments, error);
        QCOMPARE(options.has_value(), valid);
        QCOMPARE(error.empty(), valid);
        if (!options)
            return;
        QFETCH(int, bundles);
        QFETCH(int, low);
        QFETCH(int, high);
        QCOMPARE(options->bundles, bundles);
        QCOMPARE(options->pictures.low, low);
        QCOMPARE(options->pictures.high, high);
    }

    void sameSeedSameDataSet() {
        TestServer first;
        TestServer second;
        const auto summary = DataFill(first.server(), small()).run();
        QCOMPARE(DataFill(second.server(), small()).run().pictures, summary.pictures);
        QCOMPARE(summary.bundles, 30);
        QCOMPARE(summary.workflows, 4);
        QCOMPARE(summary.users, 5);
        ApiClient one = first.clientWithRole("ADMIN");
        ApiClient two = second.clientWithRole("ADMIN");
        const auto contents = contentsOf(one);
        QCOMPARE(contents.size(), 34u);
        QCOMPARE(contentsOf(two), contents);

        TestServer other;
        FillOptions reseeded = small();
        reseeded.seed = 43;
        DataFill(other.server(), reseeded).run();
        ApiClient three = other.clientWithRole("ADMIN");
        QVERIFY(contentsOf(three) != contents);
    }

    void picturesAreLinksThatOutliveEachOther() {
        TestServer server;
        FillOptions options = small();
        options.pictures = {20, 20};
        options.cachedVariants = true;
        DataFill(server.server(), options).run();
        ApiClient admin = server.clientWithRole("SUPER_ADMIN");
        const nlohmann::json bundles = admin.get("/v1/bundle?limit=2&sortBy=name&order=ASC").json()["data"];
        const std::string kept = bundles[0]["name"];
        const std::string removed = bundles[1]["name"];
        const std::string files = server.dataDir() + "/files/";
        const auto pictures = BundleHelpers::pictures(admin, kept);
        std::vector<std::string> keptFiles;
        for (const auto& picture : pictures) {
            const std::string path = ApiClient::pathOf(picture["imageUrl"]);
            const std::string id = path.substr(std::string("/v1/file/picture/").size(), 32);
            keptFiles.push_back(path);
            const QStringList stored =
                QDir(QString::fromStdString(files)).entryList({QString::fromStdString(id) + ".*"});
            QCOMPARE(stored.size(), 1);
            QVERIFY(linksOf(files + stored[0].toStdString()) > 1);
        }
        // Made ahead: the scaled copies are there before anyone asked for them.
        QVERIFY(QDir(QString::fromStdString(server.dataDir() + "/cache")).entryList(QDir::Files).size() >
                100);

        QCOMPARE(admin.send("DELETE", "/v1/bundle/" + BundleHelpers::segment(removed), nullptr).status, 200);
        for (const std::string& path : keptFiles) {
            for (const char* quality : {"", "?quality=ld", "?quality=md"}) {
                const auto reply = admin.get(path + quality);
                QCOMPARE(reply.status, 200);
                QVERIFY(!TestImages::decode(reply.body).isNull());
            }
        }
    }

    // Two processes started with the demo data on one new database: one seeds, the other waits
    // and finds it done, so the one password printed is the administrator's.
    void demoIsSeededOnceByServersOfOneDatabase() {
        if (!TestDatabase::postgres())
            QSKIP("one process per SQLite folder");
        TestServer first;
        TestServer second(nlohmann::json::object(), {}, &first);
        QVERIFY(first.isRunning() && second.isRunning());
        auto seed = [](TestServer* server) { return zserver::DemoSeeder::seedOnce(server->server(), std::nullopt); };
        auto onFirst = std::async(std::launch::async, seed, &first);
        auto onSecond = std::async(std::launch::async, seed, &second);
        QCOMPARE(onFirst.wait_for(std::chrono::minutes(5)), std::future_status::ready);
        QCOMPARE(onSecond.wait_for(std::chrono::minutes(5)), std::future_status::ready);
        const auto one = onFirst.get();
        const auto other = onSecond.get();
        QVERIFY2(one.has_value() != other.has_value(), "exactly one process seeds and tells a password");
        const std::string password = one ? *one : *other;
        QVERIFY(!first.clientFor("admin", password).token().empty());
    }

    void aFolderIsFilledOnce() {
        TestServer server;
        DataFill(server.server(), small()).run();
        FillOptions again = small();
        again.seed = 7;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DataFill(server.server(), again).run());
        ApiClient admin = server.clientWithRole("ADMIN");
        QCOMPARE(admin.get("/v1/bundle?limit=1000").json()["data"].size(), 30u);
    }
};

QTEST_MAIN(FillTest)
#include "tst_fill.moc"
