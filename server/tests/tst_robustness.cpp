// Hostile and odd input: SQL metacharacters, path-like names, oversized bodies, unknown paths,
// garbage on the socket, and concurrent writers. None may crash the server or change data
// other than what the request asked for.
#include "test_server.h"

#include <QTest>
#include <QUrl>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class RobustnessTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ApiClient> m_admin;

    int userCount() {
        int total = 0;
        for (int page = 1;; ++page) {
            const auto body = m_admin->get("/v1/user?limit=500&page=" + std::to_string(page)).json();
            total += int(body["data"].size());
            if (body["data"].size() < 500)
                return total;
        }
    }

private slots:
    void initTestCase() {
        m_server = std::make_unique<TestServer>(
            nlohmann::json{{"max_request_bytes", 256 * 1024}, {"max_json_bytes", 16 * 1024}});
        QVERIFY(m_server->isRunning());
        m_admin = std::make_unique<ApiClient>(m_server->clientWithRole("SUPER_ADMIN"));
    }

    void namesAreStoredVerbatim_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("sql comment") << "x'; DROP TABLE users; --";
        QTest::newRow("sql or") << "\" OR 1=1 --";
        QTest::newRow("path traversal") << "../../etc/passwd";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("percent") << "%2F%00";
        QTest::newRow("emoji and umlauts") << "Jörg 🚀";
    }

    void namesAreStoredVerbatim() {
        QFETCH(QString, name);
        const auto created = m_server->client().send("POST", "/v1/auth/register",
                                                     {{"username", name.toStdString()}, {"password", "pw"}});
        QCOMPARE(created.status, 201);
        const std::string id = created.json()["user"]["id"];
        const auto fetched = m_admin->get("/v1/user/" + id);
        QCOMPARE(jsonText(fetched.json()["username"]), name);
        const auto found =
            m_admin->get("/v1/user?search=" + QUrl::toPercentEncoding(name).toStdString()).json();
        QCOMPARE(found["data"].size(), 1u);
        QCOMPARE(jsonText(found["data"][0]["id"]), QString::fromStdString(id));
        QVERIFY(!m_server->clientFor(name.toStdString(), "pw").get("/v1/user/profile").json().is_discarded());
    }

    void pathParametersStayOneSegment_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("encoded slash") << "/v1/user/a%2Fb" << 404 << "user_not_found";
        QTest::newRow("encoded traversal") << "/v1/user/..%2F..%2Fprofile" << 404 << "user_not_found";
        QTest::newRow("encoded NUL") << "/v1/user/ab%00cd" << 404 << "user_not_found";
        QTest::newRow("raw traversal") << "/v1/user/../user/profile" << 404 << "not_found";
        QTest::newRow("picture id traversal")
            << "/v1/file/picture/..%2F..%2Fzelmo.db/x" << 404 << "file_not_found";
        QTest::newRow("appcast traversal")
            << "/v1/file/appcast/..%2Fsettings.json" << 404 << "file_not_found";
        QTest::newRow("appcast hidden") << "/v1/file/appcast/.." << 404 << "file_not_found";
        QTest::newRow("unknown path") << "/v1/nothing/here" << 404 << "not_found";
        QTest::newRow("other version") << "/v2/user/profile" << 404 << "not_found";
        QTest::newRow("trailing slash") << "/v1/user/profile/" << 404 << "not_found";
        QTest::newRow("bad escape") << "/v1/user/%zz" << 400 << "bad_request";
    }

    void pathParametersStayOneSegment() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, code);
        const auto reply = m_admin->get(path.toStdString());
        QCOMPARE(reply.status, status);
        QCOMPARE(QString::fromStdString(reply.errorCode()), code);
    }

    void oversizedInputIsRefused_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("long name") << QByteArray(R"({"username":")" + QByteArray(100000, 'n') + R"("})")
                                   << 413 << "payload_too_large";
        QTest::newRow("long name under the body limit")
            << QByteArray(R"({"username":")" + QByteArray(8000, 'n') + R"("})") << 400 << "invalid_field";
        QTest::newRow("body over the request limit")
            << QByteArray(400 * 1024, ' ') << 413 << "payload_too_large";
        QTest::newRow("invalid UTF-8") << QByteArray("{\"username\":\"\xff\xfe\"}") << 400 << "invalid_json";
    }

    void oversizedInputIsRefused() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        const int before = userCount();
        const auto reply =
            m_server->client().sendRaw("POST", "/v1/auth/register", body.toStdString(), "application/json");
        QCOMPARE(reply.status, status);
        QCOMPARE(QString::fromStdString(reply.errorCode()), code);
        QCOMPARE(userCount(), before);
    }

    void veryLongAddressIsRefused() {
        const auto reply = m_admin->get("/v1/user?search=" + std::string(20000, 'q'));
        QVERIFY(reply.status >= 400 && reply.status < 500);
        QCOMPARE(m_admin->get("/v1/user/profile").status, 200);
    }

    void garbageOnTheSocketLeavesServerServing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not http") << QByteArray("GARBAGE\r\n\r\n");
        QTest::newRow("unknown method") << QByteArray("BREW /v1/user HTTP/1.1\r\nHost: x\r\n\r\n");
        QTest::newRow("lying length")
            << QByteArray("POST /v1/auth/login HTTP/1.1\r\nContent-Length: 99999\r\n\r\n{");
        QTest::newRow("broken chunks")
            << QByteArray("POST /v1/auth/login HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n");
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\r\n\r\n", 8);
    }

    void garbageOnTheSocketLeavesServerServing() {
        QFETCH(QByteArray, bytes);
        std::thread sender([&] {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(quint16(m_server->port()));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
                (void)::send(fd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL);
                ::shutdown(fd, SHUT_WR);
                timeval timeout{5, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
                char buffer[4096];
                while (::recv(fd, buffer, sizeof(buffer), 0) > 0) {
                }
            }
            ::close(fd);
        });
        sender.join();
        QCOMPARE(m_admin->get("/v1/user/profile").status, 200);
    }

    void concurrentRegistrationsLoseNothing() {
        const int before = userCount();
        constexpr int Writers = 16;
        constexpr int PerWriter = 10;
        std::atomic<int> created{0};
        std::atomic<int> sameNameWins{0};
        std::vector<std::thread> threads;
        for (int w = 0; w < Writers; ++w) {
            threads.emplace_back([&, w] {
                ApiClient api = m_server->client();
                for (int i = 0; i < PerWriter; ++i) {
                    const std::string name = "writer-" + std::to_string(w) + "-" + std::to_string(i);
                    if (api.send("POST", "/v1/auth/register", {{"username", name}}).status == 201)
                        ++created;
                }
                if (api.send("POST", "/v1/auth/register", {{"username", "contested"}}).status == 201)
                    ++sameNameWins;
            });
        }
        for (auto& thread : threads)
            thread.join();
        QCOMPARE(created.load(), Writers * PerWriter);
        QCOMPARE(sameNameWins.load(), 1);
        QCOMPARE(userCount(), before + Writers * PerWriter + 1);
    }
};

QTEST_GUILESS_MAIN(RobustnessTest)
#include "tst_robustness.moc"
