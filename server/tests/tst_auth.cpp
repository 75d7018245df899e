// Sign-in, registration and the bearer-token checks every signed-in request goes through.
#include "app/zelmo_server.h"
#include "auth/password_hasher.h"
#include "auth/signing_key_file.h"
#include "auth/token_service.h"
#include "test_server.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QTest>

namespace {

std::string storedHash(int iterations, const QByteArray& salt, const QByteArray& key) {
    return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + salt.toBase64().toStdString() + "$" +
           key.toBase64().toStdString();
}

QByteArray base64Url(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

nlohmann::json decodePart(const QByteArray& part) {
    return nlohmann::json::parse(QByteArray::fromBase64(part, QByteArray::Base64UrlEncoding).toStdString(),
                                 nullptr, false);
}

} // namespace

class AuthTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    std::string m_aliceId;

    std::string tokenFor(const std::string& name, const std::string& password) {
        const auto reply =
            m_server->client().send("POST", "/v1/auth/login", {{"username", name}, {"password", password}});
        return reply.status == 200 ? reply.json().value("access_token", std::string()) : std::string();
    }

private slots:
    void initTestCase() {
        // A low limit keeps the throttling case short: every refused sign-in costs a full hash.
        m_server = std::make_unique<TestServer>(nlohmann::json{{"login_failure_limit", 3}});
        QVERIFY(m_server->isRunning());
        m_aliceId = m_server->addUser("alice", "ADMIN", "alice-secret");
        m_server->addUser("nopass", "USER");
    }

    void signInGivesSignedTokenWithSubjectAndExpiry() {
        const auto reply = m_server->client().send("POST", "/v1/auth/login",
                                                   {{"username", "alice"}, {"password", "alice-secret"}});
        QCOMPARE(reply.status, 200);
        const QByteArray token = QByteArray::fromStdString(reply.json()["access_token"].get<std::string>());
        const QList<QByteArray> parts = token.split('.');
        QCOMPARE(parts.size(), 3);
        QCOMPARE(jsonText(decodePart(parts[0])["alg"]), "HS256");
        const auto payload = decodePart(parts[1]);
        QCOMPARE(payload["sub"].get<std::string>(), m_aliceId);
        const qint64 lifetime = payload["exp"].get<qint64>() - QDateTime::currentSecsSinceEpoch();
        QVERIFY2(lifetime > 12 * 3600 - 60 && lifetime <= 12 * 3600, "default lifetime is twelve hours");
        const QByteArray key = zserver::SigningKeyFile::loadOrCreate(m_server->dataDir());
        const QByteArray signature =
            QMessageAuthenticationCode::hash(parts[0] + '.' + parts[1], key, QCryptographicHash::Sha256);
        QCOMPARE(base64Url(signature), parts[2]);
    }

    void signInWithSurroundingSpacesAndOtherCase() { QVERIFY(!tokenFor("  ALICE ", "alice-secret").empty()); }

    void signInRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("wrong password") << "alice"
                                        << "wrong" << 401 << "invalid_credentials";
        QTest::newRow("unknown name") << "nobody"
                                      << "x" << 401 << "invalid_credentials";
        QTest::newRow("password case matters") << "alice"
                                               << "ALICE-SECRET" << 401 << "invalid_credentials";
        QTest::newRow("account without password") << "nopass"
                                                  << "" << 401 << "password_not_set";
    }

    void signInRefusals() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, code);
        const auto reply =
            m_server->client().send("POST", "/v1/auth/login",
                                    {{"username", name.toStdString()}, {"password", password.toStdString()}});
        QCOMPARE(reply.status, status);
        QCOMPARE(QString::fromStdString(reply.errorCode()), code);
        const auto body = reply.json();
        QCOMPARE(jsonText(body["message"]), jsonText(body["details"]["message"]));
        QVERIFY(!body.contains("access_token"));
    }

    void malformedBodies_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        const QByteArray json = "application/json";
        for (const char* path : {"/v1/auth/login", "/v1/auth/register"}) {
            const QString p = QString::fromLatin1(path);
            QTest::addRow("%s truncated", path)
                << p << QByteArray("{\"username\":") << json << 400 << "invalid_json";
            QTest::addRow("%s array", path) << p << QByteArray("[1,2]") << json << 400 << "invalid_json";
            QTest::addRow("%s number name", path)
                << p << QByteArray("{\"username\":5,\"password\":\"x\"}") << json << 400 << "invalid_field";
            QTest::addRow("%s empty object", path) << p << QByteArray("{}") << json << 400 << "missing_field";
            QTest::addRow("%s form body", path) << p << QByteArray("username=a") << QByteArray("text/plain")
                                                << 415 << "unsupported_media_type";
            QTest::addRow("%s deep nesting", path)
                << p << QByteArray(5000, '[') + QByteArray(5000, ']') << json << 400 << "invalid_json";
        }
        QTest::newRow("login without password")
            << "/v1/auth/login" << QByteArray("{\"username\":\"alice\"}") << json << 400 << "missing_field";
        QTest::newRow("password as list")
            << "/v1/auth/register" << QByteArray("{\"username\":\"z\",\"password\":[\"a\"]}") << json << 400
            << "invalid_field";
    }

    void malformedBodies() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        QFETCH(QString, code);
        const auto reply = m_server->client().sendRaw("POST", path.toStdString(), body.toStdString(),
                                                      contentType.toStdString());
        QCOMPARE(reply.status, status);
        QCOMPARE(QString::fromStdString(reply.errorCode()), code);
    }

    void repeatedFailuresAreThrottledPerName() {
        m_server->addUser("victim", "USER", "right-password");
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m_server->client()
                         .send("POST", "/v1/auth/login", {{"username", "victim"}, {"password", "guess"}})
                         .status,
                     401);
        const auto blocked = m_server->client().send(
            "POST", "/v1/auth/login", {{"username", "Victim"}, {"password", "right-password"}});
        QCOMPARE(blocked.status, 429);
        QCOMPARE(QString::fromStdString(blocked.errorCode()), "too_many_attempts");
        QVERIFY2(!tokenFor("alice", "alice-secret").empty(), "other names are not affected");
    }

    // Two server processes on one PostgreSQL database count the same failed sign-ins and
    // registrations: a guesser gains nothing by spreading the attempts over the processes.
    void attemptsCountAcrossServersOfOneDatabase() {
        if (!TestDatabase::postgres())
            QSKIP("one process per SQLite folder: its attempts are its own");
        const nlohmann::json limits{{"login_failure_limit", 3}, {"registration_limit_per_minute", 2}};
        TestServer first(limits);
        TestServer second(limits, {}, &first);
        QVERIFY(first.isRunning() && second.isRunning());
        first.addUser("shared-victim", "USER", "right-password");
        const nlohmann::json guess{{"username", "shared-victim"}, {"password", "guess"}};
        QCOMPARE(first.client().send("POST", "/v1/auth/login", guess).status, 401);
        QCOMPARE(second.client().send("POST", "/v1/auth/login", guess).status, 401);
        QCOMPARE(first.client().send("POST", "/v1/auth/login", guess).status, 401);
        const nlohmann::json right{{"username", "shared-victim"}, {"password", "right-password"}};
        for (TestServer* server : {&first, &second}) {
            const auto blocked = server->client().send("POST", "/v1/auth/login", right);
            QCOMPARE(blocked.status, 429);
            QCOMPARE(QString::fromStdString(blocked.errorCode()), "too_many_attempts");
        }
        QCOMPARE(first.client().send("POST", "/v1/auth/register", {{"username", "spread-1"}}).status, 201);
        QCOMPARE(second.client().send("POST", "/v1/auth/register", {{"username", "spread-2"}}).status, 201);
        QCOMPARE(first.client().send("POST", "/v1/auth/register", {{"username", "spread-3"}}).status, 429);
    }

    // A token of one process is good on every process of the deployment, and signing out on one
    // ends it on all (the revocations are the database's).
    void tokensHoldOnEveryServerOfOneDatabase() {
        if (!TestDatabase::postgres())
            QSKIP("one process per SQLite folder");
        TestServer first;
        TestServer second(nlohmann::json::object(), {}, &first);
        QVERIFY(first.isRunning() && second.isRunning());
        first.addUser("roaming", "USER", "roaming-secret");
        ApiClient onFirst = first.clientFor("roaming", "roaming-secret");
        ApiClient onSecond = second.client();
        onSecond.setToken(onFirst.token());
        QCOMPARE(onSecond.get("/v1/user/profile").status, 200);
        QCOMPARE(onSecond.get("/v1/user/logout").status, 200);
        QCOMPARE(onFirst.get("/v1/user/profile").status, 401);
    }

    void storedHashesStillVerify_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("matches");
        const QByteArray salt = QByteArray::fromHex("8c1f5a0e7d3b4c2a91e0f6d5b4a39281");
        // How hashes were derived before OpenSSL did it.
        const QByteArray earlier =
            QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "sommer-2023", salt, 100000, 32);
        // PBKDF2-HMAC-SHA256 test vector of RFC 7914, section 11 (the first 32 of its 64 bytes).
        const QByteArray vector =
            QByteArray::fromHex("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56");
        QTest::newRow("hash of the earlier code")
            << "sommer-2023" << QByteArray::fromStdString(storedHash(100000, salt, earlier)) << true;
        QTest::newRow("earlier hash, wrong password")
            << "Sommer-2023" << QByteArray::fromStdString(storedHash(100000, salt, earlier)) << false;
        QTest::newRow("published vector")
            << "Password" << QByteArray::fromStdString(storedHash(80000, "NaCl", vector)) << true;
        QTest::newRow("published vector, other count")
            << "Password" << QByteArray::fromStdString(storedHash(80001, "NaCl", vector)) << false;
    }

    void storedHashesStillVerify() {
        QFETCH(QString, password);
        QFETCH(QByteArray, stored);
        QFETCH(bool, matches);
        zserver::PasswordHasher hasher(100000);
        QCOMPARE(hasher.verify(password.toStdString(), stored.toStdString()), matches);
    }

    void newHashesUseTheConfiguredRounds() {
        zserver::PasswordHasher hasher(123456);
        const std::string stored = hasher.hash("frisch");
        const QList<QByteArray> parts = QByteArray::fromStdString(stored).split('$');
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[1], QByteArray("123456"));
        const QByteArray expected = QPasswordDigestor::deriveKeyPbkdf2(
            QCryptographicHash::Sha256, "frisch", QByteArray::fromBase64(parts[2]), 123456, 32);
        QCOMPARE(QByteArray::fromBase64(parts[3]), expected);
        QVERIFY(hasher.verify("frisch", stored));
    }

    void registrationsAreLimitedPerAddress() {
        TestServer server(nlohmann::json{{"registration_limit_per_minute", 3}});
        QVERIFY(server.isRunning());
        ApiClient here = server.client();
        QCOMPARE(here.send("POST", "/v1/auth/register", {{"username", "reg-1"}}).status, 201);
        QCOMPARE(here.send("POST", "/v1/auth/register", {{"username", "reg-1"}}).status, 409);
        QCOMPARE(here.send("POST", "/v1/auth/register", {{"username", "reg-2"}}).status, 201);
        const auto refused = here.send("POST", "/v1/auth/register", {{"username", "reg-3"}});
        QCOMPARE(refused.status, 429);
        QCOMPARE(QString::fromStdString(refused.errorCode()), "too_many_attempts");
        ApiClient elsewhere = server.client();
        elsewhere.setLocalAddress("127.0.0.2");
        QCOMPARE(elsewhere.send("POST", "/v1/auth/register", {{"username", "reg-3"}}).status, 201);
        server.addUser("boss", "SUPER_ADMIN", "boss-secret");
        const auto listed =
            server.clientFor("boss", "boss-secret").get("/v1/user?search=reg-").json()["data"];
        QCOMPARE(listed.size(), 3u);
    }

    void registrationCreatesPlainUser() {
        const auto reply = m_server->client().send("POST", "/v1/auth/register",
                                                   {{"username", "newbie"}, {"password", "pw1"}});
        QCOMPARE(reply.status, 201);
        const auto user = reply.json()["user"];
        QCOMPARE(jsonText(user["username"]), "newbie");
        QCOMPARE(jsonText(user["role"]), "USER");
        QVERIFY(user["id"].is_string());
        QVERIFY(!tokenFor("newbie", "pw1").empty());
    }

    void registrationWithoutPasswordCannotSignInUntilOneIsGenerated() {
        const auto reply =
            m_server->client().send("POST", "/v1/auth/register", {{"username", "phone-worker"}});
        QCOMPARE(reply.status, 201);
        const std::string id = reply.json()["user"]["id"];
        QVERIFY(tokenFor("phone-worker", "").empty());
        m_server->addUser("boss", "SUPER_ADMIN", "boss-secret");
        ApiClient boss = m_server->clientFor("boss", "boss-secret");
        const auto generated = boss.send("PATCH", "/v1/user/update/" + id, nullptr);
        QCOMPARE(generated.status, 200);
        const std::string password = generated.json()["secret_phrase"];
        QVERIFY(password.size() >= 12);
        QVERIFY(!tokenFor("phone-worker", password).empty());
    }

    void registrationRefusals_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("name taken, other case")
            << QByteArray(R"({"username":"ALICE"})") << 409 << "username_taken";
        QTest::newRow("empty name") << QByteArray(R"({"username":""})") << 400 << "invalid_username";
        QTest::newRow("blank name") << QByteArray(R"({"username":"   "})") << 400 << "invalid_username";
        QTest::newRow("65 characters")
            << QByteArray(R"({"username":")" + QByteArray(65, 'x') + R"("})") << 400 << "invalid_username";
        QTest::newRow("control character")
            << QByteArray(R"({"username":"a\u0001b"})") << 400 << "invalid_username";
        QTest::newRow("NUL character") << QByteArray(R"({"username":"a\u0000b"})") << 400 << "invalid_field";
        QTest::newRow("empty password")
            << QByteArray(R"({"username":"fresh","password":""})") << 400 << "invalid_password";
    }

    void registrationRefusals() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        const auto reply =
            m_server->client().sendRaw("POST", "/v1/auth/register", body.toStdString(), "application/json");
        QCOMPARE(reply.status, status);
        QCOMPARE(QString::fromStdString(reply.errorCode()), code);
    }

    void badTokensAreRefused_data() {
        const QByteArray valid = QByteArray::fromStdString(tokenFor("alice", "alice-secret"));
        const QList<QByteArray> parts = valid.split('.');
        auto payload = decodePart(parts[1]);
        payload["sub"] = "someone-else";
        const QByteArray forgedPayload =
            parts[0] + '.' + base64Url(QByteArray::fromStdString(payload.dump())) + '.' + parts[2];
        const QByteArray algNone = base64Url(R"({"alg":"none","typ":"JWT"})") + '.' + parts[1] + '.';
        const QByteArray key = zserver::SigningKeyFile::loadOrCreate(m_server->dataDir());
        const QByteArray expired =
            QByteArray::fromStdString(zserver::TokenService(key, -10).issue(m_aliceId).token);
        const QByteArray otherKey = QByteArray::fromStdString(
            zserver::TokenService(QByteArray(64, 'k'), 3600).issue(m_aliceId).token);

        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QString>("code");
        QTest::newRow("no header") << QByteArray() << "unauthorized";
        QTest::newRow("other scheme") << "Basic " + valid << "unauthorized";
        QTest::newRow("garbage") << QByteArray("Bearer abc.def") << "unauthorized";
        QTest::newRow("forged subject") << "Bearer " + forgedPayload << "unauthorized";
        QTest::newRow("alg none") << "Bearer " + algNone << "unauthorized";
        QTest::newRow("signed with another key") << "Bearer " + otherKey << "unauthorized";
        QTest::newRow("expired") << "Bearer " + expired << "token_expired";
    }

    void badTokensAreRefused() {
        QFETCH(QByteArray, authorization);
        QFETCH(QString, code);
        ApiClient api = m_server->client();
        if (!authorization.isEmpty())
            api.setHeader("Authorization", authorization.toStdString());
        const auto reply = api.get("/v1/user/profile");
        QCOMPARE(reply.status, 401);
        QCOMPARE(QString::fromStdString(reply.errorCode()), code);
    }

    void tokenOfDeletedUserAnswersUserNotFound() {
        m_server->addUser("leaver", "USER", "bye");
        ApiClient leaver = m_server->clientFor("leaver", "bye");
        const std::string id = leaver.get("/v1/user/profile").json()["id"];
        m_server->addUser("boss", "SUPER_ADMIN", "boss-secret");
        QCOMPARE(m_server->clientFor("boss", "boss-secret").send("DELETE", "/v1/user/" + id, nullptr).status,
                 200);
        const auto reply = leaver.get("/v1/user/profile");
        QCOMPARE(reply.status, 401);
        QCOMPARE(jsonText(reply.json()["message"]), "User not found.");
        QCOMPARE(QString::fromStdString(reply.errorCode()), "user_not_found");
    }

    void logoutEndsOnlyThatSession() {
        ApiClient first = m_server->clientFor("alice", "alice-secret");
        ApiClient second = m_server->clientFor("alice", "alice-secret");
        QCOMPARE(first.get("/v1/user/logout").status, 200);
        const auto after = first.get("/v1/user/profile");
        QCOMPARE(after.status, 401);
        QCOMPARE(QString::fromStdString(after.errorCode()), "unauthorized");
        QCOMPARE(second.get("/v1/user/profile").status, 200);
    }
};

QTEST_GUILESS_MAIN(AuthTest)
#include "tst_auth.moc"
