// Hostile and odd input: SQL metacharacters, path-like names, oversized bodies, unknown paths,
// garbage on the socket, clients that stall, and concurrent writers. None may crash the server,
// starve it, or change data other than what the request asked for.
#include "raw_connection.h"
#include "test_server.h"

#include <QTest>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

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
        m_server = std::make_unique<TestServer>(nlohmann::json{{"max_request_bytes", 256 * 1024},
                                                               {"max_json_bytes", 16 * 1024},
                                                               {"registration_limit_per_minute", 1000}});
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
        RawConnection connection(m_server->port());
        QVERIFY(connection.send(bytes.toStdString()));
        connection.finishSending();
        connection.closedByServer(5000);
        QCOMPARE(m_admin->get("/v1/user/profile").status, 200);
    }

    void halfHeadersFromOneAddressStarveNobody() {
        constexpr int Slow = 400;
        constexpr int Cap = 20;
        // Nothing here waits ten minutes: a connection the server closes is closed for the cap.
        TestServer server(nlohmann::json{{"max_connections_per_address", Cap},
                                         {"header_timeout_seconds", 600},
                                         {"keep_alive_timeout_seconds", 600}});
        QVERIFY(server.isRunning());
        std::vector<std::unique_ptr<RawConnection>> slow;
        for (int i = 0; i < Slow; ++i) {
            slow.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.2"));
            QVERIFY(slow.back()->send("GET /v1/user/profile HTTP/1.1\r\nHost: zelmo\r\nAuthoriz"));
        }
        const auto closedCount = [&slow] {
            return int(std::count_if(slow.begin(), slow.end(), [](auto& c) { return c->closedByServer(0); }));
        };
        QTRY_COMPARE_WITH_TIMEOUT(closedCount(), Slow - Cap, 60000);

        ApiClient admin = server.clientWithRole("ADMIN");
        QCOMPARE(admin.get("/v1/user/profile").status, 200);
        QCOMPARE(closedCount(), Slow - Cap);

        // Places are given back as the held connections go.
        slow.clear();
        ApiClient sameAddress = server.clientWithRole("SUPER_ADMIN");
        sameAddress.setLocalAddress("127.0.0.2");
        QTRY_COMPARE_WITH_TIMEOUT(sameAddress.get("/v1/user/profile").status, 200, 30000);
    }

    void stalledConnectionsAreClosed_data() {
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<QByteArray>("rest");
        QTest::addColumn<bool>("trickle");
        QTest::addColumn<QByteArray>("reply");
        const QByteArray login = R"({"username":"nobody","password":"wrong"})";
        QTest::newRow("silent from the start") << QByteArray() << 0 << QByteArray() << false << QByteArray();
        QTest::newRow("idle after a reply") << QByteArray("GET /v1/nothing HTTP/1.1\r\nHost: zelmo\r\n\r\n")
                                            << 0 << QByteArray() << false << QByteArray("HTTP/1.1 404");
        QTest::newRow("header sent a byte at a time")
            << QByteArray("GET /v1/nothing HTTP/1.1\r\nX-Pad: ") << 0 << QByteArray() << true
            << QByteArray("HTTP/1.1 400");
        QTest::newRow("body slower than the header time")
            << "POST /v1/auth/login HTTP/1.1\r\nHost: zelmo\r\nContent-Type: application/json\r\n"
               "Content-Length: " +
                   QByteArray::number(login.size()) + "\r\n\r\n"
            << 2500 << login << false << QByteArray("HTTP/1.1 401");
    }

    void stalledConnectionsAreClosed() {
        QFETCH(QByteArray, opening);
        QFETCH(int, pauseMs);
        QFETCH(QByteArray, rest);
        QFETCH(bool, trickle);
        QFETCH(QByteArray, reply);
        // A read may wait 30 s, far longer than this test waits: only the two deadlines close.
        TestServer server(nlohmann::json{{"header_timeout_seconds", 1}, {"keep_alive_timeout_seconds", 1}});
        QVERIFY(server.isRunning());
        RawConnection connection(server.port());
        QVERIFY(connection.send(opening.toStdString()));
        if (pauseMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs)); // the slow client itself
            QVERIFY(connection.send(rest.toStdString()));
        }
        bool closed = false;
        for (int step = 0; step < 200 && !closed; ++step) {
            if (trickle)
                connection.send("a");
            closed = connection.closedByServer(100);
        }
        QVERIFY(closed);
        QVERIFY2(QByteArray::fromStdString(connection.received()).startsWith(reply),
                 connection.received().c_str());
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
