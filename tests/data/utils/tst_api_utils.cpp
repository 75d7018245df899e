#include "core/local_failure.h"
#include "data/utils/api_utils.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<int>)

class TestApiUtils : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false")); }

    void handleAPIResponse_data() {
        QTest::addColumn<std::optional<int>>("httpCode");
        QTest::addColumn<QByteArray>("errors");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("messageKey");

        const std::optional<int> none;
        QTest::newRow("200") << std::optional<int>(200) << QByteArray("{}") << true << "" << "";
        QTest::newRow("201") << std::optional<int>(201) << QByteArray("{}") << true << "" << "";
        QTest::newRow("204") << std::optional<int>(204) << QByteArray() << true << "" << "";
        QTest::newRow("299 still success") << std::optional<int>(299) << QByteArray() << true << "" << "";
        QTest::newRow("300") << std::optional<int>(300) << QByteArray("{}") << false << "" << "";
        QTest::newRow("199") << std::optional<int>(199) << QByteArray("{}") << false << "" << "";
        QTest::newRow("no reply") << none << QByteArray("{}") << false << "" << "";
        QTest::newRow("details with error and message")
            << std::optional<int>(400)
            << QByteArray(R"({"message":"top","details":{"error":"bundle_exists","message":"inner"}})") << false
            << "inner" << "apiError_bundle_exists";
        QTest::newRow("details without error falls back to top message for the key")
            << std::optional<int>(400) << QByteArray(R"({"message":"top","details":{"message":"inner"}})")
            << false << "inner" << "top";
        QTest::newRow("details without message: message from top")
            << std::optional<int>(400) << QByteArray(R"({"message":"top","details":{"error":"x"}})") << false
            << "top" << "apiError_x";
        QTest::newRow("only top-level message")
            << std::optional<int>(408) << QByteArray(R"({"message":"cant_establish_connection"})") << false
            << "cant_establish_connection" << "cant_establish_connection";
        QTest::newRow("details not an object")
            << std::optional<int>(500) << QByteArray(R"({"message":"m","details":"text"})") << false << "m" << "m";
        QTest::newRow("empty errors") << std::optional<int>(404) << QByteArray("{}") << false << "" << "";
        QTest::newRow("absent errors") << std::optional<int>(404) << QByteArray() << false << "" << "";
    }

    void handleAPIResponse() {
        QFETCH(std::optional<int>, httpCode);
        QFETCH(QByteArray, errors);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(QString, messageKey);

        const std::optional<Json> errorMap =
            errors.isEmpty() ? std::nullopt : std::optional<Json>(Json::parse(errors.toStdString()));
        const JsonResponse response(std::nullopt, httpCode, httpCode, errorMap,
                                    success ? std::optional<Json>(Json{{"a", 1}}) : std::nullopt);
        int decoded = 0;
        const Result<int> result = QCoro::waitFor(ApiUtils::handleAPIResponse(response, [&]() {
            ++decoded;
            return response.data() ? response.data()->value("a", 0) : 0;
        }));
        QCOMPARE(result.isValue(), success);
        QCOMPARE(decoded, success ? 1 : 0);
        if (success)
            return;
        const auto* failure = dynamic_cast<const ApiFailure*>(result.failure().get());
        QVERIFY(failure);
        QCOMPARE(failure->errorCode(), httpCode);
        QCOMPARE(failure->message(), message);
        QCOMPARE(failure->messageKey(), messageKey);
        QVERIFY(failure->error().is_null());
        QVERIFY(!failure->stackTrace().isEmpty());
    }

    void asynchronousDecoderIsAwaited() {
        const JsonResponse response(std::nullopt, 200, 200, Json::object(), Json{{"name", "x"}});
        const auto result = QCoro::waitFor(ApiUtils::handleAPIResponse(response, [response]() -> QCoro::Task<QString> {
            co_return fromStd(response.data()->at("name").get<std::string>());
        }));
        QCOMPARE(result.value(), QStringLiteral("x"));
    }

    void decoderExceptionsReachTheCaller() {
        // The data source's own catch makes the LocalFailure; the handler must not swallow it.
        // (QCoro 0.8's waitFor does not rethrow, so the catch sits inside a coroutine.)
        const JsonResponse response(std::nullopt, 200, 200, Json::object(), Json::array());
        auto attempt = [response]() -> QCoro::Task<bool> {
            try {
                co_await ApiUtils::handleAPIResponse(
                    response, [&]() { return response.data()->at("access_token").get<std::string>(); });
            } catch (const Json::exception&) {
                co_return true;
            }
            co_return false;
        };
        QVERIFY(QCoro::waitFor(attempt()));
    }
};

QTEST_GUILESS_MAIN(TestApiUtils)
#include "tst_api_utils.moc"
