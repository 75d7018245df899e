// Request bodies are judged by their route from the header alone: a body that may not be taken
// is refused before it is read (so an anonymous client cannot make the server hold it), and a
// client that keeps sending still reads the refusal.
#include "raw_connection.h"
#include "test_server.h"

#include <QTest>
#include <cstdio>

namespace {

constexpr int JsonLimit = 16 * 1024;
constexpr int RequestLimit = 256 * 1024;
constexpr const char* Boundary = "zelmo-test-boundary";

std::string header(const std::string& method, const std::string& path, const std::string& contentType,
                   const std::string& framing) {
    return method + " " + path + " HTTP/1.1\r\nHost: zelmo\r\nContent-Type: " + contentType + "\r\n" + framing +
           "\r\n";
}

std::string lengthOf(long long bytes) {
    return "Content-Length: " + std::to_string(bytes) + "\r\n";
}

std::string hex(std::size_t size) {
    char text[32];
    std::snprintf(text, sizeof(text), "%zx", size);
    return text;
}

std::string multipartType() {
    return std::string("multipart/form-data; boundary=") + Boundary;
}

} // namespace

class BodiesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    std::string m_authorization; // a signed-in user's header line


private slots:
    void initTestCase() {
        m_server = std::make_unique<TestServer>(
            nlohmann::json{{"max_request_bytes", RequestLimit}, {"max_json_bytes", JsonLimit}});
        QVERIFY(m_server->isRunning());
        m_server->addUser("uploader", "USER", "uploader-password");
        const auto login = m_server->client().send("POST", "/v1/auth/login",
                                                   {{"username", "uploader"}, {"password", "uploader-password"}});
        QCOMPARE(login.status, 200);
        m_authorization = "Authorization: Bearer " + login.json()["access_token"].get<std::string>() + "\r\n";
    }

    void declaredLengthIsRefusedBeforeTheBody_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("sendsBodyAnyway");
        const auto add = [](const char* name, const std::string& request) {
            QTest::newRow((std::string(name) + ", header only").c_str())
                << QByteArray::fromStdString(request) << false;
            QTest::newRow((std::string(name) + ", body sent anyway").c_str())
                << QByteArray::fromStdString(request) << true;
        };
        // Within the request limit but above the JSON limit: sign-in needs no token.
        add("sign-in over the JSON limit",
            header("POST", "/v1/auth/login", "application/json", lengthOf(JsonLimit + 1)));
        add("registration over the JSON limit",
            header("POST", "/v1/auth/register", "application/json", lengthOf(4 * JsonLimit)));
        add("upload route, not multipart, over the JSON limit",
            header("POST", "/v1/bundle", "application/json", lengthOf(2 * JsonLimit)));
        add("upload over the request limit", header("POST", "/v1/bundle", multipartType(), lengthOf(RequestLimit + 1)));
        add("upload of a terabyte", header("POST", "/v1/bundle", multipartType(), lengthOf(1LL << 40)));
    }

    void declaredLengthIsRefusedBeforeTheBody() {
        QFETCH(QByteArray, request);
        QFETCH(bool, sendsBodyAnyway);
        RawConnection connection(m_server->port());
        QVERIFY(connection.send(request.toStdString()));
        if (sendsBodyAnyway) {
            // A client that does not wait for an answer: the server reads and drops this while
            // its refusal is on the way, so the client is not reset before it can read it.
            const std::string piece(16 * 1024, 'x');
            for (int sent = 0; sent < 2 * RequestLimit && connection.send(piece); sent += int(piece.size()))
                ;
        }
        // Nobody waits for a body that the server will not take: the answer comes long before
        // any read time-out (30 s).
        QVERIFY(connection.closedByServer(10000));
        QVERIFY2(QByteArray::fromStdString(connection.received()).startsWith("HTTP/1.1 413"),
                 connection.received().substr(0, 200).c_str());
        QVERIFY(QByteArray::fromStdString(connection.received()).contains("payload_too_large"));
    }

    void uploadWithoutSignInIsRefusedBeforeItsBody_data() {
        QTest::addColumn<QByteArray>("authorization");
        QTest::newRow("no token") << QByteArray();
        QTest::newRow("token not signed here")
            << QByteArray("Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ4In0.c2lnbmF0dXJl\r\n");
    }

    void uploadWithoutSignInIsRefusedBeforeItsBody() {
        QFETCH(QByteArray, authorization);
        // Within the request limit: only the missing sign-in can refuse it before it is sent.
        RawConnection connection(m_server->port());
        QVERIFY(connection.send(header("POST", "/v1/bundle", multipartType(),
                                       authorization.toStdString() + lengthOf(RequestLimit / 2))));
        QVERIFY(connection.closedByServer(10000));
        QVERIFY2(QByteArray::fromStdString(connection.received()).startsWith("HTTP/1.1 401"),
                 connection.received().substr(0, 200).c_str());
    }

    void chunkedBodyStopsAtTheRouteLimit_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<int>("limit");
        QTest::newRow("sign-in") << QByteArray("/v1/auth/login") << QByteArray("application/json")
                                 << QByteArray("{\"username\":\"") << JsonLimit;
        // One file part that never ends (a file may be larger than the whole request limit).
        QTest::newRow("upload") << QByteArray("/v1/bundle") << QByteArray::fromStdString(multipartType())
                                << QByteArray::fromStdString(std::string("--") + Boundary +
                                                             "\r\nContent-Disposition: form-data; name=\"file\"; "
                                                             "filename=\"a.jpg\"\r\n\r\n")
                                << RequestLimit;
    }

    void chunkedBodyStopsAtTheRouteLimit() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, opening);
        QFETCH(int, limit);
        RawConnection connection(m_server->port());
        QVERIFY(connection.send(header("POST", path.toStdString(), contentType.toStdString(),
                                       m_authorization + "Transfer-Encoding: chunked\r\n") +
                                hex(std::size_t(opening.size())) + "\r\n" + opening.toStdString() + "\r\n"));
        // Twice the limit in chunks of 4 KiB, without an end: only the limit can end it.
        const std::string chunk = "1000\r\n" + std::string(4096, 'n') + "\r\n";
        for (int sent = 0; sent < 2 * limit && connection.send(chunk); sent += 4096)
            ;
        QVERIFY(connection.closedByServer(10000));
        QVERIFY2(QByteArray::fromStdString(connection.received()).startsWith("HTTP/1.1 413"),
                 connection.received().substr(0, 200).c_str());
    }

    void bodyWithinTheLimitsIsAnswered_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        const std::string login = R"({"username":"nobody","password":"wrong"})";
        QTest::newRow("sign-in by length")
            << QByteArray::fromStdString(header("POST", "/v1/auth/login", "application/json",
                                                lengthOf(long(login.size()))) +
                                         login)
            << QByteArray("HTTP/1.1 401");
        const std::size_t half = login.size() / 2;
        const std::string chunked = hex(half) + "\r\n" + login.substr(0, half) + "\r\n" + hex(login.size() - half) +
                                    "\r\n" + login.substr(half) + "\r\n0\r\n\r\n";
        QTest::newRow("sign-in in chunks")
            << QByteArray::fromStdString(header("POST", "/v1/auth/login", "application/json",
                                                "Transfer-Encoding: chunked\r\n") +
                                         chunked)
            << QByteArray("HTTP/1.1 401");
    }

    void bodyWithinTheLimitsIsAnswered() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        RawConnection connection(m_server->port());
        QVERIFY(connection.send(request.toStdString()));
        connection.finishSending();
        QVERIFY(connection.closedByServer(10000));
        QVERIFY2(QByteArray::fromStdString(connection.received()).startsWith(status),
                 connection.received().substr(0, 200).c_str());
    }
};

QTEST_GUILESS_MAIN(BodiesTest)
#include "tst_bodies.moc"
