// The small parts requests pass through before any handler: address decoding, routing,
// JSON limits, name rules, and the sign-in throttle.
#include "auth/login_throttle.h"
#include "base/api_error.h"
#include "files/picture_name.h"
#include "http/json_body.h"
#include "http/percent_encoding.h"
#include "http/query_string.h"
#include "http/router.h"
#include "users/user_field_rules.h"

#include <QTest>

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
        QTest::newRow("plus is a plus") << "/v1/user?search=a+b" << QStringList{"v1", "user"} << "a+b";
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
        const auto none = [](RequestContext&, httplib::Response&) {};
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

    void pictureNamesAreSafe_data() {
        QTest::addColumn<QString>("uploaded");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("kept") << "Foto 1.jpg"
                              << "jpeg"
                              << "Foto 1.jpg";
        QTest::newRow("jpeg spelling kept") << "a.JPEG"
                                            << "jpeg"
                                            << "a.JPEG";
        QTest::newRow("directories dropped") << "../../etc/passwd.png"
                                             << "png"
                                             << "passwd.png";
        QTest::newRow("windows directories dropped") << "C:\\tmp\\x.png"
                                                     << "png"
                                                     << "x.png";
        QTest::newRow("leading dots dropped") << "..hidden.png"
                                              << "png"
                                              << "hidden.png";
        QTest::newRow("only dots") << ".."
                                   << "png"
                                   << "picture.png";
        QTest::newRow("wrong extension fixed") << "scan.bmp"
                                               << "png"
                                               << "scan.png";
        QTest::newRow("no extension") << "IMG"
                                      << "jpeg"
                                      << "IMG.jpg";
        QTest::newRow("odd characters replaced") << "a*b?c<d>.png"
                                                 << "png"
                                                 << "a_b_c_d_.png";
        QTest::newRow("umlauts kept") << "Prüfung.png"
                                      << "png"
                                      << "Prüfung.png";
        QTest::newRow("empty") << ""
                               << "png"
                               << "picture.png";
        QTest::newRow("long stem cut") << QString(300, 'x') + ".png"
                                       << "png" << QString(100, 'x') + ".png";
    }

    void pictureNamesAreSafe() {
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

    void throttleCountsPerName() {
        LoginThrottle throttle(3, std::chrono::seconds(60));
        for (int i = 0; i < 2; ++i)
            throttle.recordFailure("a");
        QVERIFY(!throttle.blockedFor("a"));
        throttle.recordFailure("a");
        const auto wait = throttle.blockedFor("a");
        QVERIFY(wait && *wait > 0 && *wait <= 60);
        QVERIFY(!throttle.blockedFor("b"));
        throttle.reset("a");
        QVERIFY(!throttle.blockedFor("a"));
    }
};

QTEST_GUILESS_MAIN(UnitsTest)
#include "tst_units.moc"
