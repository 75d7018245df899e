#include "data/core/network/jwt_payload.h"
#include "support/jwt_token.h"

#include <QTest>

Q_DECLARE_METATYPE(JwtPayload::State)

class TestJwtPayload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void state_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<JwtPayload::State>("state");
        using S = JwtPayload::State;
        // "now" is 1 700 000 000 s after the epoch.
        QTest::newRow("no exp never expires") << jwtToken({{"sub", "1"}}) << S::valid;
        QTest::newRow("exp ahead") << jwtToken({{"exp", 1700000001}}) << S::valid;
        QTest::newRow("exp is now") << jwtToken({{"exp", 1700000000}}) << S::valid;
        QTest::newRow("exp passed") << jwtToken({{"exp", 1699999999}}) << S::expired;
        QTest::newRow("fractional exp passed") << jwtToken({{"exp", 1699999999.5}}) << S::expired;
        QTest::newRow("two parts") << "aaa.bbb" << S::malformed;
        QTest::newRow("four parts") << "a.b.c.d" << S::malformed;
        QTest::newRow("not base64url") << "x.!!!.y" << S::malformed;
        QTest::newRow("empty payload") << "x..y" << S::malformed;
        QTest::newRow("payload not json")
            << "x." + QString::fromLatin1(QByteArray("nope").toBase64()) + ".y" << S::malformed;
        QTest::newRow("payload a list") << jwtToken(Json::array({1})) << S::malformed;
        QTest::newRow("payload not utf-8")
            << "x." +
                   QString::fromLatin1(
                       QByteArray("{\"a\":\"\xff\"}").toBase64(QByteArray::Base64UrlEncoding)) +
                   ".y"
            << S::malformed;
        QTest::newRow("exp a text") << jwtToken({{"exp", "tomorrow"}}) << S::malformed;
        QTest::newRow("empty") << "" << S::malformed;
    }
    void state() {
        QFETCH(QString, token);
        QFETCH(JwtPayload::State, state);
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        QCOMPARE(JwtPayload::stateAt(token, now), state);
    }
};

QTEST_GUILESS_MAIN(TestJwtPayload)
#include "tst_jwt_payload.moc"
