// The users API: who may do what, the list with its search and filters, edits, deletion,
// generated passwords and profile pictures.
#include "app/zelmo_server.h"
#include "test_images.h"
#include "test_server.h"
#include "users/account_seeder.h"

#include <QDateTime>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <cstdio>

namespace {

httplib::MultipartFormDataItems onePicture(const std::string& bytes, const std::string& fileName) {
    return {{"file", bytes, fileName, "application/octet-stream"}};
}

} // namespace

class UsersTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    std::map<std::string, ApiClient> m_clients; // by role
    std::map<std::string, std::string> m_ids;   // by role
    std::string m_otherId;
    std::unique_ptr<TestServer> m_crowded; // more users than the largest page, made on first use

    ApiClient& as(const std::string& role) { return m_clients.at(role); }
    std::string idOf(const std::string& role) { return m_ids.at(role); }

    std::string replaceIds(std::string path, const std::string& role) {
        for (const auto& [placeholder, value] : {std::pair<std::string, std::string>{"{self}", idOf(role)},
                                                 std::pair<std::string, std::string>{"{other}", m_otherId}}) {
            if (const auto at = path.find(placeholder); at != std::string::npos)
                path.replace(at, placeholder.size(), value);
        }
        return path;
    }

private slots:
    void initTestCase() {
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->isRunning());
        for (const char* role : {"SUPER_ADMIN", "ADMIN", "USER"}) {
            m_clients.emplace(role, m_server->clientWithRole(role));
            m_ids[role] = as(role).get("/v1/user/profile").json()["id"];
        }
        m_otherId = m_server->addUser("other", "USER");
    }

    void roleRules_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        const QString none;
        QTest::newRow("user: own profile") << "USER"
                                           << "GET"
                                           << "/v1/user/profile" << 200;
        QTest::newRow("user: own record") << "USER"
                                          << "GET"
                                          << "/v1/user/{self}" << 200;
        QTest::newRow("user: list") << "USER"
                                    << "GET"
                                    << "/v1/user" << 403;
        QTest::newRow("user: other record") << "USER"
                                            << "GET"
                                            << "/v1/user/{other}" << 403;
        QTest::newRow("user: promote self") << "USER"
                                            << "PUT"
                                            << "/v1/user/{self}" << 403;
        QTest::newRow("user: delete other") << "USER"
                                            << "DELETE"
                                            << "/v1/user/{other}" << 403;
        QTest::newRow("user: password of other") << "USER"
                                                 << "PATCH"
                                                 << "/v1/user/update/{other}" << 403;
        QTest::newRow("user: picture of other") << "USER"
                                                << "POST"
                                                << "/v1/user/picture/{other}" << 403;
        QTest::newRow("admin: list") << "ADMIN"
                                     << "GET"
                                     << "/v1/user" << 200;
        QTest::newRow("admin: other record") << "ADMIN"
                                             << "GET"
                                             << "/v1/user/{other}" << 200;
        QTest::newRow("admin: edit other") << "ADMIN"
                                           << "PUT"
                                           << "/v1/user/{other}" << 403;
        QTest::newRow("admin: promote self") << "ADMIN"
                                             << "PUT"
                                             << "/v1/user/{self}" << 403;
        QTest::newRow("admin: delete other") << "ADMIN"
                                             << "DELETE"
                                             << "/v1/user/{other}" << 403;
        QTest::newRow("admin: password of other") << "ADMIN"
                                                  << "PATCH"
                                                  << "/v1/user/update/{other}" << 403;
        QTest::newRow("admin: picture of other") << "ADMIN"
                                                 << "POST"
                                                 << "/v1/user/picture/{other}" << 403;
        QTest::newRow("super admin: other record") << "SUPER_ADMIN"
                                                   << "GET"
                                                   << "/v1/user/{other}" << 200;
        for (const char* path : {"/v1/user/profile", "/v1/user", "/v1/user/{other}", "/v1/user/logout"})
            QTest::addRow("anonymous: %s", path) << none << "GET" << path << 401;
        QTest::newRow("anonymous: delete") << none << "DELETE"
                                           << "/v1/user/{other}" << 401;
    }

    void roleRules() {
        QFETCH(QString, role);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        ApiClient api = role.isEmpty() ? m_server->client() : as(role.toStdString());
        const std::string target =
            replaceIds(path.toStdString(), role.isEmpty() ? "USER" : role.toStdString());
        const auto reply = api.send(method.toStdString(), target, {{"role", "SUPER_ADMIN"}});
        QCOMPARE(reply.status, status);
        if (status == 403)
            QCOMPARE(QString::fromStdString(reply.errorCode()), "forbidden");
    }

    void refusedEditChangedNothing() {
        const auto other = as("ADMIN").get("/v1/user/" + m_otherId).json();
        QCOMPARE(jsonText(other["role"]), "USER");
        QCOMPARE(jsonText(as("USER").get("/v1/user/profile").json()["role"]), "USER");
    }

    void activityIsRecordedFromHeaders_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("mobile");
        QTest::newRow("android") << "android" << true;
        QTest::newRow("iOS") << "iOS" << true;
        QTest::newRow("desktop client") << "undefined" << false;
    }

    void activityIsRecordedFromHeaders() {
        QFETCH(QString, platform);
        QFETCH(bool, mobile);
        ApiClient api = as("USER");
        api.setHeader("platform", platform.toStdString());
        api.setHeader("app_version", "4.5.6");
        const auto before = QDateTime::currentDateTimeUtc().addSecs(-2);
        api.get("/v1/user/profile");
        const auto record = as("ADMIN").get("/v1/user/" + idOf("USER")).json();
        QCOMPARE(record["mobile"].get<bool>(), mobile);
        QCOMPARE(jsonText(record["app_version"]), "4.5.6");
        const auto active =
            QDateTime::fromString(QString::fromStdString(record["last_activity"]), Qt::ISODateWithMs);
        QVERIFY(active >= before);
    }

    void listPagesCoverEveryMatchOnce() {
        for (int i = 0; i < 7; ++i)
            m_server->addUser("page-user-" + std::to_string(i), "USER");
        QSet<QString> seen;
        QList<int> sizes;
        for (int page = 1; page <= 3; ++page) {
            const auto reply = as("ADMIN").get("/v1/user?search=page-user&filter=%7B%7D&limit=3&page=" +
                                               std::to_string(page));
            QCOMPARE(reply.status, 200);
            const auto data = reply.json()["data"];
            sizes.append(int(data.size()));
            for (const auto& user : data)
                seen.insert(jsonText(user["id"]));
        }
        QCOMPARE(sizes, QList<int>({3, 3, 1}));
        QCOMPARE(seen.size(), 7);
    }

    void listSearch_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("name, other case") << "ŽELJ" << QStringList{"Željko"};
        QTest::newRow("e-mail part") << "EXAMPLE.org" << QStringList{"Željko"};
        QTest::newRow("LIKE wildcard is literal") << "%" << QStringList{"100% sure"};
        QTest::newRow("underscore is literal") << "a_b" << QStringList{"a_b"};
        QTest::newRow("quote") << "o'bri" << QStringList{"O'Brien"};
        QTest::newRow("no match") << "zzzz" << QStringList{};
    }

    void listSearch() {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        const std::string zid = m_server->addUser("Željko", "USER");
        as("SUPER_ADMIN").send("PUT", "/v1/user/" + zid, {{"email", "zk@Example.ORG"}});
        for (const char* name : {"100% sure", "a_b", "axb", "O'Brien"})
            m_server->addUser(name, "USER");
        const auto reply =
            as("ADMIN").get("/v1/user?limit=50&search=" + QUrl::toPercentEncoding(search).toStdString());
        QCOMPARE(reply.status, 200);
        QStringList found;
        const auto body = reply.json();
        for (const auto& user : body["data"])
            found << jsonText(user["username"]);
        QCOMPARE(found, names);
    }

    void listFilterByRoleAndActivity() {
        zserver::AccountSeeder seeder(m_server->server().database(), m_server->server().passwordHasher());
        const auto old = seeder.ensure("dormant", zserver::Role::Admin, std::nullopt);
        seeder.setActivity(old.id, "2020-01-15T10:00:00.000Z", "0.1", false);
        const auto fresh = seeder.ensure("fresh-admin", zserver::Role::Admin, std::nullopt);
        seeder.setActivity(fresh.id, "2020-03-01T10:00:00.000Z", "0.1", false);

        const std::string filter =
            R"({"role":"ADMIN","startDate":"2020-01-01T00:00:00.000","endDate":"2020-02-01T00:00:00.000"})";
        auto reply = as("ADMIN").get("/v1/user?filter=" +
                                     QUrl::toPercentEncoding(QString::fromStdString(filter)).toStdString());
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json()["data"].size(), 1u);
        QCOMPARE(jsonText(reply.json()["data"][0]["username"]), "dormant");

        reply = as("ADMIN").get("/v1/user?limit=100&filter=%7B%22role%22%3A%22SUPER_ADMIN%22%7D");
        const auto supers = reply.json();
        for (const auto& user : supers["data"])
            QCOMPARE(jsonText(user["role"]), "SUPER_ADMIN");
        QVERIFY(!supers["data"].empty());
    }

    void pageSizeIsClampedNotRefused_data() {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<int>("secondPage");
        // The crowded server holds 1006 users: 1005 named "crowd-…" and the admin asking.
        QTest::newRow("zero is the default") << "0" << 20 << 20;
        QTest::newRow("negative is the default") << "-5" << 20 << 20;
        QTest::newRow("in range") << "7" << 7 << 7;
        QTest::newRow("the largest page") << "1000" << 1000 << 6;
        QTest::newRow("above the largest page") << "5000" << 1000 << 6;
        QTest::newRow("beyond 64 bits") << "99999999999999999999999" << 1000 << 6;
        QTest::newRow("far below") << "-99999999999999999999999" << 20 << 20;
    }

    void pageSizeIsClampedNotRefused() {
        QFETCH(QString, limit);
        QFETCH(int, firstPage);
        QFETCH(int, secondPage);
        if (!m_crowded) {
            m_crowded = std::make_unique<TestServer>();
            QVERIFY(m_crowded->isRunning());
            char name[16];
            for (int i = 0; i < 1005; ++i) {
                std::snprintf(name, sizeof(name), "crowd-%04d", i);
                m_crowded->addUser(name, "USER");
            }
        }
        ApiClient admin = m_crowded->clientWithRole("ADMIN");
        QList<int> sizes;
        for (const char* page : {"1", "2"}) {
            const auto reply = admin.get("/v1/user?limit=" + limit.toStdString() + "&page=" + page);
            QCOMPARE(reply.status, 200);
            sizes << int(reply.json()["data"].size());
        }
        QCOMPARE(sizes, QList<int>({firstPage, secondPage}));
    }

    void queryValuesAreFormDecoded_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plus between JSON members")
            << "filter=%7B%22role%22%3A+%22SUPER_ADMIN%22%7D&search=as-" << QStringList{"as-SUPER_ADMIN"};
        QTest::newRow("plus for a space in a search") << "search=plus+test" << QStringList{"plus test"};
        QTest::newRow("encoded plus sign") << "search=plus%2Btest" << QStringList{"plus+test"};
    }

    void queryValuesAreFormDecoded() {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        m_server->addUser("plus test", "USER");
        m_server->addUser("plus+test", "USER");
        ApiClient admin = as("ADMIN");
        admin.sendPathsVerbatim();
        const auto reply = admin.get("/v1/user?limit=50&" + query.toStdString());
        QVERIFY2(reply.status == 200, reply.body.c_str());
        QStringList found;
        const auto body = reply.json();
        for (const auto& user : body["data"])
            found << jsonText(user["username"]);
        QCOMPARE(found, names);
    }

    void listRefusesBadQuery_data() {
        QTest::addColumn<QString>("query");
        QTest::newRow("limit text") << "limit=abc";
        QTest::newRow("limit with a fraction") << "limit=2.5";
        QTest::newRow("empty limit") << "limit=";
        QTest::newRow("page 0") << "page=0";
        QTest::newRow("broken filter") << "filter=%7Bbad";
        QTest::newRow("filter is a list") << "filter=%5B%5D";
        QTest::newRow("unknown role") << "filter=%7B%22role%22%3A%22KING%22%7D";
        QTest::newRow("date that is none") << "filter=%7B%22startDate%22%3A%22yesterday%22%7D";
        QTest::newRow("malformed escape") << "search=%zz";
    }

    void listRefusesBadQuery() {
        QFETCH(QString, query);
        const auto reply = as("ADMIN").get("/v1/user?" + query.toStdString());
        QCOMPARE(reply.status, 400);
        QVERIFY(reply.errorCode() == "invalid_query" || reply.errorCode() == "bad_request");
    }

    void updateChangesNameEmailAndRole() {
        const std::string id = m_server->addUser("editable", "USER");
        auto reply = as("SUPER_ADMIN")
                         .send("PUT", "/v1/user/" + id,
                               {{"username", "edited"}, {"email", "ed@example.com"}, {"role", "ADMIN"}});
        QCOMPARE(reply.status, 200);
        auto user = as("ADMIN").get("/v1/user/" + id).json();
        QCOMPARE(jsonText(user["username"]), "edited");
        QCOMPARE(jsonText(user["email"]), "ed@example.com");
        QCOMPARE(jsonText(user["role"]), "ADMIN");
        reply = as("SUPER_ADMIN").send("PUT", "/v1/user/" + id, {{"email", ""}});
        QCOMPARE(reply.status, 200);
        user = as("ADMIN").get("/v1/user/" + id).json();
        QVERIFY(user["email"].is_null());
        QCOMPARE(jsonText(user["username"]), "edited");
    }

    void updateRefusals_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("unknownUser");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("name taken") << QByteArray(R"({"username":"OTHER"})") << false << 409
                                    << "username_taken";
        QTest::newRow("bad e-mail") << QByteArray(R"({"email":"not an address"})") << false << 400
                                    << "invalid_email";
        QTest::newRow("unknown role") << QByteArray(R"({"role":"admin"})") << false << 400 << "invalid_role";
        QTest::newRow("role as number") << QByteArray(R"({"role":1})") << false << 400 << "invalid_field";
        QTest::newRow("unknown user") << QByteArray(R"({"username":"x"})") << true << 404 << "user_not_found";
    }

    void updateRefusals() {
        QFETCH(QByteArray, body);
        QFETCH(bool, unknownUser);
        QFETCH(int, status);
        QFETCH(QString, code);
        const std::string id = unknownUser ? std::string("0123456789abcdef0123456789abcdef")
                                           : m_server->addUser("target", "USER");
        const auto reply =
            as("SUPER_ADMIN").sendRaw("PUT", "/v1/user/" + id, body.toStdString(), "application/json");
        QCOMPARE(reply.status, status);
        QCOMPARE(QString::fromStdString(reply.errorCode()), code);
        if (!unknownUser)
            QCOMPARE(jsonText(as("ADMIN").get("/v1/user/" + id).json()["username"]), "target");
    }

    void lastSuperAdminStays() {
        TestServer lonely;
        const std::string id = lonely.addUser("only", "SUPER_ADMIN", "pw");
        ApiClient only = lonely.clientFor("only", "pw");
        auto reply = only.send("PUT", "/v1/user/" + id, {{"role", "ADMIN"}});
        QCOMPARE(reply.status, 409);
        QCOMPARE(QString::fromStdString(reply.errorCode()), "last_super_admin");
        QCOMPARE(only.send("DELETE", "/v1/user/" + id, nullptr).status, 409);
        lonely.addUser("second", "SUPER_ADMIN");
        QCOMPARE(only.send("PUT", "/v1/user/" + id, {{"role", "ADMIN"}}).status, 200);
    }

    void generatedPasswordReplacesTheOldOne() {
        const std::string id = m_server->addUser("rotating", "USER", "first-password");
        const auto one = as("SUPER_ADMIN").send("PATCH", "/v1/user/update/" + id, nullptr);
        const auto two = as("SUPER_ADMIN").send("PATCH", "/v1/user/update/" + id, nullptr);
        QCOMPARE(one.status, 200);
        const std::string first = one.json()["secret_phrase"];
        const std::string second = two.json()["secret_phrase"];
        QVERIFY(first.size() >= 12);
        QVERIFY(first != second);
        QCOMPARE(
            m_server->client()
                .send("POST", "/v1/auth/login", {{"username", "rotating"}, {"password", "first-password"}})
                .status,
            401);
        QCOMPARE(m_server->client()
                     .send("POST", "/v1/auth/login", {{"username", "rotating"}, {"password", second}})
                     .status,
                 200);
        QCOMPARE(as("SUPER_ADMIN")
                     .send("PATCH", "/v1/user/update/0123456789abcdef0123456789abcdef", nullptr)
                     .status,
                 404);
    }

    void profilePictureIsServedInEveryQuality_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("png") << QByteArray("PNG") << "My Face.png"
                             << "My%20Face.png" << QByteArray("image/png");
        QTest::newRow("jpeg") << QByteArray("JPEG") << "../../etc/passwd.jpg"
                              << "passwd.jpg" << QByteArray("image/jpeg");
        QTest::newRow("bmp is served as png") << QByteArray("BMP") << "scan.bmp"
                                              << "scan.bmp" << QByteArray("image/png");
    }

    void profilePictureIsServedInEveryQuality() {
        QFETCH(QByteArray, format);
        QFETCH(QString, fileName);
        QFETCH(QString, expectedName);
        QFETCH(QByteArray, contentType);
        const auto reply = as("USER").upload(
            "/v1/user/picture/" + idOf("USER"),
            onePicture(TestImages::encoded(2000, 1000, format.constData()), fileName.toStdString()));
        QCOMPARE(reply.status, 200);
        const std::string address = reply.json()["user"]["profile_picture"];
        QVERIFY2(QString::fromStdString(address).endsWith("/" + expectedName), address.c_str());
        QCOMPARE(jsonText(as("USER").get("/v1/user/profile").json()["profile_picture"]),
                 QString::fromStdString(address));
        const std::string path = ApiClient::pathOf(address);
        const auto original = as("ADMIN").get(path);
        QCOMPARE(original.status, 200);
        QCOMPARE(QByteArray::fromStdString(original.contentType), contentType);
        QCOMPARE(TestImages::decode(original.body).size(), QSize(2000, 1000));
        for (const auto& [quality, box] :
             {std::pair{"ld", 256}, std::pair{"md", 800}, std::pair{"hd", 1600}}) {
            const auto scaled = as("ADMIN").get(path + "?quality=" + quality);
            QCOMPARE(scaled.status, 200);
            QCOMPARE(QByteArray::fromStdString(scaled.contentType), contentType);
            QCOMPARE(TestImages::decode(scaled.body).size(), QSize(box, box / 2));
        }
        QCOMPARE(m_server->client().get(path).status, 401);
        QCOMPARE(as("ADMIN").get(path + "?quality=xl").status, 400);
    }

    void pictureUploadRefusals_data() {
        QTest::addColumn<bool>("multipart");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("partName");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("not a picture")
            << true << QByteArray("hello, world") << QByteArray("file") << 415 << "unsupported_file_type";
        QTest::newRow("svg is refused") << true << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>")
                                        << QByteArray("file") << 415 << "unsupported_file_type";
        QTest::newRow("wrong part name")
            << true << QByteArray("x") << QByteArray("picture") << 400 << "missing_field";
        QTest::newRow("json body") << false << QByteArray("{}") << QByteArray() << 415
                                   << "unsupported_media_type";
    }

    void pictureUploadRefusals() {
        QFETCH(bool, multipart);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, partName);
        QFETCH(int, status);
        QFETCH(QString, code);
        const std::string path = "/v1/user/picture/" + idOf("ADMIN");
        const auto reply =
            multipart ? as("ADMIN").upload(
                            path, {{partName.toStdString(), content.toStdString(), "a.png", "image/png"}})
                      : as("ADMIN").sendRaw("POST", path, content.toStdString(), "application/json");
        QCOMPARE(reply.status, status);
        QCOMPARE(QString::fromStdString(reply.errorCode()), code);
        QVERIFY(as("ADMIN").get("/v1/user/profile").json()["profile_picture"].is_null());
    }

    void deletingUserRemovesItsPicture() {
        const std::string id = m_server->addUser("short-lived", "USER");
        const auto uploaded =
            as("SUPER_ADMIN")
                .upload("/v1/user/picture/" + id, onePicture(TestImages::encoded(40, 40, "PNG"), "p.png"));
        QCOMPARE(uploaded.status, 200);
        const std::string path = ApiClient::pathOf(uploaded.json()["user"]["profile_picture"]);
        QCOMPARE(as("ADMIN").get(path).status, 200);
        QCOMPARE(as("SUPER_ADMIN").send("DELETE", "/v1/user/" + id, nullptr).status, 200);
        QCOMPARE(as("ADMIN").get("/v1/user/" + id).status, 404);
        const auto gone = as("ADMIN").get(path);
        QCOMPARE(gone.status, 404);
        QCOMPARE(QString::fromStdString(gone.errorCode()), "file_not_found");
    }
};

QTEST_GUILESS_MAIN(UsersTest)
#include "tst_users.moc"
