#include "models/common/base_response.h"

#include <QTest>

class TestBaseResponse : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void equalityIgnoresCountAndComparesDeeply() {
        const JsonResponse a(3, 200, 200, Json::object(), Json{{"list", {1, 2}}});
        const JsonResponse b(99, 200, 200, Json::object(), Json{{"list", {1, 2}}});
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(!(a == JsonResponse(3, 200, 200, Json::object(), Json{{"list", {2, 1}}})));
        QVERIFY(!(a == JsonResponse(3, 200, 201, Json::object(), Json{{"list", {1, 2}}})));
        QVERIFY(!(a == JsonResponse(3, 200, 200, Json{{"message", "x"}}, Json{{"list", {1, 2}}})));
        QVERIFY(!(a == JsonResponse(3, 200, 200, std::nullopt, Json{{"list", {1, 2}}})));
    }

    void textForm() {
        const JsonResponse response(std::nullopt, 404, 404, Json{{"session_expired", "session_expired"}});
        QCOMPARE(response.toString(),
                 QStringLiteral("BaseResponse<Json>(count: null, code: 404, httpCode: 404, errors: "
                                "{\"session_expired\":\"session_expired\"}, data: null)"));
        const BytesResponse bytes(std::nullopt, 200, 200, Json::object(), QByteArray("%PDF"));
        QCOMPARE(bytes.toString(),
                 QStringLiteral("BaseResponse<Bytes>(count: null, code: 200, httpCode: 200, errors: {}, data: [4 bytes])"));
    }
};

QTEST_GUILESS_MAIN(TestBaseResponse)
#include "tst_base_response.moc"
