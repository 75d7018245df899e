// Accounts against impersonation: a new password ends the sessions of whoever knew the old one,
// and a new user name may not look like an existing one (invisible characters, letter case,
// another Unicode normalisation form of the same letters).
#include "test_server.h"

#include "app/zelmo_server.h"
#include "auth/password_hasher.h"
#include "base/iso_time.h"
#include "base/user_record.h"
#include "db/database.h"
#include "users/user_repository.h"

#include <QTest>

namespace {

const std::string ZeroWidthSpace = "\u200B";
const std::string NfcE = "\u00E9";     // é as one code point
const std::string NfdE = "e\u0301";    // e and a combining acute accent

} // namespace

class AccountsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;

    // A name as a server that did not refuse invisible characters stored it.
    void addStoredVerbatim(const std::string& name, const std::string& password) {
        zserver::UserRecord user;
        user.id = "legacy" + std::to_string(std::hash<std::string>()(name) % 1000000);
        user.username = name;
        user.passwordHash = m_server->server().passwordHasher().hash(password);
        user.createdAt = zserver::IsoTime::now();
        auto connection = m_server->server().database().acquire();
        zserver::UserRepository(*connection).insert(user);
    }

    int signIn(const std::string& name, const std::string& password) {
        return m_server->client().send("POST", "/v1/auth/login", {{"username", name}, {"password", password}}).status;
    }

private slots:
    void initTestCase() {
        m_server = std::make_unique<TestServer>(nlohmann::json{{"registration_limit_per_minute", 1000}});
        QVERIFY(m_server->isRunning());
        m_server->addUser("admin", "SUPER_ADMIN", "admin-password");
        m_server->addUser("Jos" + NfcE, "USER", "jose-password");
        addStoredVerbatim("bo" + ZeroWidthSpace + "b", "hidden-bob-password");
    }

    void newPasswordEndsOtherSessions() {
        const std::string id = m_server->addUser("phone-and-desktop", "USER", "old-password");
        ApiClient phone = m_server->clientFor("phone-and-desktop", "old-password");
        ApiClient desktop = m_server->clientFor("phone-and-desktop", "old-password");
        ApiClient boss = m_server->clientWithRole("SUPER_ADMIN");
        QCOMPARE(phone.get("/v1/user/profile").status, 200);
        const auto generated = boss.send("PATCH", "/v1/user/update/" + id, nullptr);
        QCOMPARE(generated.status, 200);
        QCOMPARE(phone.get("/v1/user/profile").status, 401);
        QCOMPARE(desktop.get("/v1/user/profile").status, 401);
        QCOMPARE(boss.get("/v1/user/profile").status, 200);
        ApiClient again = m_server->clientFor("phone-and-desktop", generated.json()["secret_phrase"]);
        QCOMPARE(again.get("/v1/user/profile").status, 200);
    }

    void ownNewPasswordKeepsTheAskingSession() {
        const std::string id = m_server->addUser("self-service", "SUPER_ADMIN", "old-password");
        ApiClient asking = m_server->clientFor("self-service", "old-password");
        ApiClient elsewhere = m_server->clientFor("self-service", "old-password");
        QCOMPARE(asking.send("PATCH", "/v1/user/update/" + id, nullptr).status, 200);
        QCOMPARE(asking.get("/v1/user/profile").status, 200);
        QCOMPARE(elsewhere.get("/v1/user/profile").status, 401);
        // A second new password, asked for elsewhere, ends the session kept the first time.
        ApiClient boss = m_server->clientWithRole("SUPER_ADMIN");
        QCOMPARE(boss.send("PATCH", "/v1/user/update/" + id, nullptr).status, 200);
        QCOMPARE(asking.get("/v1/user/profile").status, 401);
    }

    void roleChangeTakesEffectOnTheNextRequest() {
        const std::string id = m_server->addUser("demoted", "ADMIN", "demoted-password");
        ApiClient demoted = m_server->clientFor("demoted", "demoted-password");
        QCOMPARE(demoted.get("/v1/user").status, 200);
        QCOMPARE(m_server->clientWithRole("SUPER_ADMIN").send("PUT", "/v1/user/" + id, {{"role", "USER"}}).status, 200);
        QCOMPARE(demoted.get("/v1/user").status, 403);
    }

    void newNamesMayNotLookLikeTakenOnes_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        const auto row = [](const char* title, const std::string& name, int status, const char* code) {
            QTest::newRow(title) << QByteArray::fromStdString(name) << status << QString(code);
        };
        row("zero-width space inside", "adm" + ZeroWidthSpace + "in", 400, "invalid_username");
        row("direction mark", "\u200Fadmin", 400, "invalid_username");
        row("soft hyphen", "ad\u00ADmin", 400, "invalid_username");
        row("control character", "ad\u0007min", 400, "invalid_username");
        row("other letter case", "ADMIN", 409, "username_taken");
        row("other normalisation form", "JOS" + NfdE, 409, "username_taken");
        row("stored with an invisible character", "BOB", 409, "username_taken");
    }

    void newNamesMayNotLookLikeTakenOnes() {
        QFETCH(QByteArray, name);
        QFETCH(int, status);
        QFETCH(QString, code);
        for (const char* route : {"register", "rename"}) {
            ApiClient::Reply reply;
            if (std::string(route) == "register") {
                reply = m_server->client().send("POST", "/v1/auth/register", {{"username", name.toStdString()}});
            } else {
                const std::string id = m_server->addUser("to-rename-" + std::to_string(std::rand()), "USER");
                reply = m_server->clientWithRole("SUPER_ADMIN")
                            .send("PUT", "/v1/user/" + id, {{"username", name.toStdString()}});
            }
            QVERIFY2(reply.status == status, (route + (": " + reply.body)).c_str());
            QCOMPARE(QString::fromStdString(reply.errorCode()), code);
        }
    }

    void newNamesAreStoredInNfc() {
        const auto reply = m_server->client().send("POST", "/v1/auth/register", {{"username", "Ren" + NfdE + "e"}});
        QCOMPARE(reply.status, 201);
        QCOMPARE(reply.json()["user"]["username"].get<std::string>(), "Ren" + NfcE + "e");
    }

    void signInComparesNfcForms_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("status");
        QTest::newRow("as stored") << QByteArray::fromStdString("Jos" + NfcE) << QByteArray("jose-password") << 200;
        QTest::newRow("other form, other case")
            << QByteArray::fromStdString("jOS" + NfdE) << QByteArray("jose-password") << 200;
        QTest::newRow("stored name with its invisible character")
            << QByteArray::fromStdString("bo" + ZeroWidthSpace + "b") << QByteArray("hidden-bob-password") << 200;
        QTest::newRow("stored name without it") << QByteArray("bob") << QByteArray("hidden-bob-password") << 401;
    }

    void signInComparesNfcForms() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, password);
        QFETCH(int, status);
        QCOMPARE(signIn(name.toStdString(), password.toStdString()), status);
    }
};

QTEST_GUILESS_MAIN(AccountsTest)
#include "tst_accounts.moc"
