// The small parts requests pass through before any handler: address decoding, routing,
// JSON limits, name rules, the attempt throttle, the work slots and the connection places.
#include "auth/attempt_throttle.h"
#include "base/api_error.h"
#include "base/work_slots.h"
#include "files/picture_name.h"
#include "http/connection_registry.h"
#include "http/json_body.h"
#include "http/percent_encoding.h"
#include "http/query_string.h"
#include "http/router.h"
#include "users/user_field_rules.h"

#include <QTest>
#include <mutex>
#include <thread>

using namespace zserver;

class UnitsTest : public QObject {
    Q_OBJECT

private slots:
    void targetsDecodePerSegment_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("segments");
        QTest::addColumn<QString>("search");
        QTest::newRow("plain") << "/v1/user" << QStringList{"v1", "user"} << QString();
        QTest::newRow("encoded slash stays inside")
            << "/v1/bundle/a%2Fb/x" << QStringList{"v1", "bundle", "a/b", "x"} << QString();
        QTest::newRow("plus in a query is a space")
            << "/v1/user?search=a+b" << QStringList{"v1", "user"} << "a b";
        QTest::newRow("encoded plus is a plus")
            << "/v1/user?search=a%2Bb" << QStringList{"v1", "user"} << "a+b";
        QTest::newRow("plus in a key is a space")
            << "/v1/user?sea+rch=x&search=y" << QStringList{"v1", "user"} << "y";
        QTest::newRow("plus in a path stays")
            << "/v1/bundle/a+b?search=c+d" << QStringList{"v1", "bundle", "a+b"} << "c d";
        QTest::newRow("encoded space") << "/v1/user?search=a%20b&x" << QStringList{"v1", "user"} << "a b";
        QTest::newRow("UTF-8") << "/v1/user?search=%C5%BD" << QStringList{"v1", "user"} << "Ž";
        QTest::newRow("empty segment kept") << "/v1//user" << QStringList{"v1", "", "user"} << QString();
    }

    void targetsDecodePerSegment() {
        QFETCH(QString, target);
        QFETCH(QStringList, segments);
        QFETCH(QString, search);
        const auto parsed = QueryString::parse(target.toStdString());
        QVERIFY(parsed);
        QStringList got;
        for (const auto& segment : parsed->segments)
            got << QString::fromStdString(segment);
        QCOMPARE(got, segments);
        const auto it = parsed->query.find("search");
        QCOMPARE(it == parsed->query.end() ? QString() : QString::fromStdString(it->second), search);
    }

    void malformedTargetsAreRefused_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("relative") << "v1/user";
        QTest::newRow("bad escape in path") << "/v1/%g0";
        QTest::newRow("cut escape in query") << "/v1/user?search=%4";
    }

    void malformedTargetsAreRefused() {
        QFETCH(QString, target);
        QVERIFY(!QueryString::parse(target.toStdString()));
    }

    void segmentsEncodeRoundTrip() {
        const std::string name = "Bündel /?#%&+ 1.jpg";
        const std::string encoded = PercentEncoding::encodeSegment(name);
        QVERIFY(encoded.find_first_of("/?# ") == std::string::npos);
        QCOMPARE(PercentEncoding::decode(encoded).value(), name);
    }

    void routerPrefersLiteralSegments_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("pathExists");
        QTest::newRow("literal wins") << "GET"
                                      << "/v1/user/profile"
                                      << "GET v1/user/profile" << true;
        QTest::newRow("parameter") << "GET"
                                   << "/v1/user/abc"
                                   << "GET v1/user/{id}" << true;
        QTest::newRow("literal of another method shadows") << "DELETE"
                                                           << "/v1/user/profile"
                                                           << "" << true;
        QTest::newRow("parameter for delete") << "DELETE"
                                              << "/v1/user/abc"
                                              << "DELETE v1/user/{id}" << true;
        QTest::newRow("no route for method") << "PATCH"
                                             << "/v1/user/abc"
                                             << "" << true;
        QTest::newRow("unknown") << "GET"
                                 << "/v1/other"
                                 << "" << false;
        QTest::newRow("empty parameter") << "GET"
                                         << "/v1/user/"
                                         << "" << false;
    }

    void routerPrefersLiteralSegments() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, route);
        QFETCH(bool, pathExists);
        Router router;
        const auto none = [](RequestContext&, zserver::HttpResponse&) {};
        router.add("GET", "/v1/user/profile", Access::signedIn(), none);
        router.add("GET", "/v1/user/{id}", Access::signedIn(), none);
        router.add("DELETE", "/v1/user/{id}", Access::signedIn(), none);
        const auto target = QueryString::parse(path.toStdString());
        const auto match = router.match(method.toStdString(), target->segments);
        QCOMPARE(match.pathExists, pathExists);
        if (route.isEmpty()) {
            QVERIFY(!match.route);
            return;
        }
        QVERIFY(match.route);
        QStringList pattern;
        for (const auto& segment : match.route->pattern)
            pattern << QString::fromStdString(segment);
        QCOMPARE(QString::fromStdString(match.route->method) + " " + pattern.join('/'), route);
        if (route.endsWith("{id}"))
            QCOMPARE(match.params, std::vector<std::string>{"abc"});
    }

    void jsonLimits_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("status");
        QTest::newRow("empty is an empty object") << QByteArray("  ") << 0;
        QTest::newRow("object") << QByteArray(R"({"a":[1,{"b":2}]})") << 0;
        QTest::newRow("32 levels") << QByteArray("{\"a\":") + QByteArray(31, '[') + QByteArray(31, ']') + "}"
                                   << 0;
        QTest::newRow("nesting inside a string does not count")
            << QByteArray(R"({"a":")" + QByteArray(100, '[') + R"("})") << 0;
        QTest::newRow("too deep") << QByteArray("{\"a\":") + QByteArray(40, '[') + QByteArray(40, ']') + "}"
                                  << 400;
        QTest::newRow("too large") << QByteArray(R"({"a":")" + QByteArray(2000, 'x') + R"("})") << 413;
    }

    void jsonLimits() {
        QFETCH(QByteArray, text);
        QFETCH(int, status);
        try {
            const auto parsed = JsonBody::parseObject(text.toStdString(), 1024, "invalid_json", "The body");
            QCOMPARE(0, status);
            QVERIFY(parsed.is_object());
        } catch (const ApiError& error) {
            QCOMPARE(error.status(), status);
        }
    }

    void pictureNamesKeepWhatWasUploaded_data() {
        QTest::addColumn<QString>("uploaded");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("name");
        const QString longStem(300, 'x');
        const QString umlauts(200, u'ü');
        QTest::newRow("kept") << "Foto 1.jpg"
                              << "jpeg"
                              << "Foto 1.jpg";
        QTest::newRow("spelling of the extension kept") << "a.JPEG"
                                                        << "jpeg"
                                                        << "a.JPEG";
        QTest::newRow("extension of another format kept") << "x.jpg"
                                                          << "png"
                                                          << "x.jpg";
        QTest::newRow("converted picture keeps its name") << "scan.bmp"
                                                          << "png"
                                                          << "scan.bmp";
        QTest::newRow("no extension") << "IMG"
                                      << "jpeg"
                                      << "IMG";
        QTest::newRow("directories dropped") << "../../etc/passwd.png"
                                             << "png"
                                             << "passwd.png";
        QTest::newRow("windows directories dropped") << "C:\\tmp\\x.png"
                                                     << "png"
                                                     << "x.png";
        QTest::newRow("leading dots dropped") << "..hidden.png"
                                              << "png"
                                              << "hidden.png";
        QTest::newRow("control characters dropped") << QString::fromUtf8("a\tb\x01"
                                                                         "c\u0085d.png")
                                                    << "png"
                                                    << "abcd.png";
        QTest::newRow("other characters kept") << "a*b?c<d> #1 (2) 100%.png"
                                               << "png"
                                               << "a*b?c<d> #1 (2) 100%.png";
        QTest::newRow("spaces kept") << " a .png"
                                     << "png"
                                     << " a .png";
        QTest::newRow("umlauts kept") << "Prüfung.png"
                                      << "png"
                                      << "Prüfung.png";
        QTest::newRow("dot") << "."
                             << "jpeg"
                             << "picture.jpg";
        QTest::newRow("dot dot") << ".."
                                 << "png"
                                 << "picture.png";
        QTest::newRow("directory only") << "photos/"
                                        << "png"
                                        << "picture.png";
        QTest::newRow("empty") << ""
                               << "png"
                               << "picture.png";
        QTest::newRow("longer than a file system allows") << longStem + ".png"
                                                          << "png" << QString(251, 'x') + ".png";
        QTest::newRow("cut between characters, not bytes") << umlauts + ".jpg"
                                                           << "jpeg" << QString(125, u'ü') + ".jpg";
    }

    void pictureNamesKeepWhatWasUploaded() {
        QFETCH(QString, uploaded);
        QFETCH(QString, format);
        QFETCH(QString, name);
        QCOMPARE(
            QString::fromStdString(PictureName::fromUpload(uploaded.toStdString(), format.toStdString())),
            name);
    }

    void numberedNames() {
        QCOMPARE(QString::fromStdString(PictureName::numbered("a.jpg", 2)), "a (2).jpg");
        QCOMPARE(QString::fromStdString(PictureName::numbered("noext", 3)), "noext (3)");
    }

    void emailRules_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "a@b.c" << true;
        QTest::newRow("empty clears") << "" << true;
        QTest::newRow("no at") << "ab.c" << false;
        QTest::newRow("two at") << "a@b@c" << false;
        QTest::newRow("space") << "a b@c" << false;
        QTest::newRow("nothing after at") << "a@" << false;
    }

    void emailRules() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        bool accepted = true;
        try {
            UserFieldRules::email(text.toStdString());
        } catch (const ApiError&) {
            accepted = false;
        }
        QCOMPARE(accepted, valid);
    }

    void throttleCountsPerKey() {
        AttemptThrottle throttle(3, std::chrono::seconds(60));
        for (int i = 0; i < 2; ++i)
            throttle.record("a");
        QVERIFY(!throttle.blockedFor("a"));
        throttle.record("a");
        const auto wait = throttle.blockedFor("a");
        QVERIFY(wait && *wait > 0 && *wait <= 60);
        QVERIFY(!throttle.blockedFor("b"));
        throttle.reset("a");
        QVERIFY(!throttle.blockedFor("a"));
    }

    void slotsGoToWaitingJobsInArrivalOrder() {
        WorkSlots pool(1);
        std::mutex orderMutex;
        std::vector<int> order;
        struct Joined {
            std::vector<std::thread> threads;
            ~Joined() {
                for (auto& thread : threads)
                    thread.join();
            }
        } waiters;
        {
            const WorkSlots::Held busy = pool.take();
            for (int i = 0; i < 5; ++i) {
                waiters.threads.emplace_back([&, i] {
                    const WorkSlots::Held held = pool.take();
                    std::lock_guard lock(orderMutex);
                    order.push_back(i);
                });
                QTRY_COMPARE_WITH_TIMEOUT(pool.waiting(), std::size_t(i + 1), 10000);
            }
        }
        for (auto& thread : waiters.threads)
            thread.join();
        waiters.threads.clear();
        QCOMPARE(order, (std::vector<int>{0, 1, 2, 3, 4}));
    }

    void throttleAdmitsUpToTheLimit() {
        AttemptThrottle throttle(2, std::chrono::seconds(60));
        QVERIFY(!throttle.admit("10.0.0.1"));
        QVERIFY(!throttle.admit("10.0.0.1"));
        QVERIFY(throttle.admit("10.0.0.1"));
        QVERIFY2(throttle.admit("10.0.0.1"), "a refused attempt does not open the way");
        QVERIFY(!throttle.admit("10.0.0.2"));
    }

    void connectionPlacesGoToIdleConnectionsFirst() {
        using namespace std::chrono_literals;
        std::vector<std::string> closed;
        const auto closer = [&closed](std::string name) { return [&closed, name] { closed.push_back(name); }; };
        ConnectionRegistry places(3, 4, 0ms);
        const auto busy = places.admit("10.0.0.1", closer("busy"));
        const auto waiting = places.admit("10.0.0.1", closer("waiting"));
        const auto kept = places.admit("10.0.0.1", closer("kept-alive"));
        QVERIFY(busy && waiting && kept);
        places.setIdle(*busy, false);
        places.setIdle(*kept, false);
        places.setIdle(*kept, true); // answered, now waits for its next request
        // The address is full: the connection idle longest gives way, busy ones never do.
        const auto fourth = places.admit("10.0.0.1", closer("fourth"));
        QVERIFY(fourth);
        QCOMPARE(closed, std::vector<std::string>{"waiting"});
        QCOMPARE(places.openFrom("10.0.0.1"), 3);
        places.setIdle(*fourth, false);
        places.setIdle(*kept, false);
        QVERIFY(!places.admit("10.0.0.1", closer("refused")));
        QCOMPARE(places.openFrom("10.0.0.1"), 3);
        // Another address has room of its own, up to the server's total.
        const auto other = places.admit("10.0.0.2", closer("other"));
        QVERIFY(other);
        places.setIdle(*other, false);
        QVERIFY(!places.admit("10.0.0.3", closer("over the total")));
        places.release(*busy);
        QVERIFY(places.admit("10.0.0.3", closer("after a release")));
        QCOMPARE(places.open(), 4);
        QCOMPARE(closed, std::vector<std::string>{"waiting"});
    }

    void freshConnectionsAreNotTakenAtOnce() {
        using namespace std::chrono_literals;
        int closed = 0;
        ConnectionRegistry places(1, 10, 1h);
        QVERIFY(places.admit("10.0.0.1", [&closed] { ++closed; }));
        // The first has not had time to send its request: the second is the one refused.
        QVERIFY(!places.admit("10.0.0.1", [&closed] { ++closed; }));
        QCOMPARE(closed, 0);
        QCOMPARE(places.openFrom("10.0.0.1"), 1);
    }
};

QTEST_GUILESS_MAIN(UnitsTest)
#include "tst_units.moc"
