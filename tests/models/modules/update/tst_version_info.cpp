#include "core/decode_error.h"
#include "models/modules/update/version_info.h"
#include "support/json_compare.h"

#include <QTest>

// The update feed's document both ways, with the text forms the log shows.
class TestVersionInfo : public QObject {
    Q_OBJECT
private:
    static Json parse(const char* text) { return Json::parse(text); }

private Q_SLOTS:
    void readsAndWritesTheFeed_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("both channels")
            << QByteArray(R"({"test":{"last_version":"1.5.0","changes":["faster","fixed"]},)"
                          R"("release":{"last_version":"1.4.2","changes":[]}})");
        QTest::newRow("release only") << QByteArray(R"({"release":{"last_version":"1.4.2","changes":["a"]}})");
        QTest::newRow("neither") << QByteArray("{}");
    }
    void readsAndWritesTheFeed() {
        QFETCH(QByteArray, document);
        const Json json = Json::parse(document.toStdString());
        const VersionInfo info = VersionInfo::fromJson(json);
        QCOMPARE_JSON(info.toJson(), json);
        QCOMPARE(VersionInfo::fromJson(info.toJson()), info);
        QCOMPARE(qHash(VersionInfo::fromJson(json)), qHash(info));
    }

    void readsTheFieldsIntoTheirPlaces() {
        const VersionInfo info = VersionInfo::fromJson(
            parse(R"({"test":{"last_version":"1.5.0","changes":["x"]},"release":null,"extra":1})"));
        QVERIFY(info.test);
        QCOMPARE(info.test->lastVersion, QStringLiteral("1.5.0"));
        QCOMPARE(info.test->changes, QList<QString>{QStringLiteral("x")});
        QVERIFY(!info.release); // null counts as missing
    }

    void textFormsNameEveryField() {
        const VersionInfo info{.test = BuildInfo{QStringLiteral("1.5.0"), {QStringLiteral("a"), QStringLiteral("b")}},
                               .release = std::nullopt};
        QCOMPARE(info.toString(),
                 QStringLiteral("VersionInfo(test: BuildInfo(lastVersion: 1.5.0, changes: [a, b]), release: null)"));
    }

    void equalityLooksAtEveryField() {
        const BuildInfo build{QStringLiteral("1.4.2"), {QStringLiteral("a")}};
        QVERIFY((VersionInfo{build, build}) == (VersionInfo{build, build}));
        QVERIFY((VersionInfo{build, build}) != (VersionInfo{build, std::nullopt}));
        QVERIFY((BuildInfo{QStringLiteral("1.4.2"), {}}) != build);
        QVERIFY((BuildInfo{QStringLiteral("1.4.3"), {QStringLiteral("a")}}) != build);
    }

    void refusesMalformedDocuments_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("channel is text") << QByteArray(R"({"release":"1.4.2"})");
        QTest::newRow("no version") << QByteArray(R"({"release":{"changes":[]}})");
        QTest::newRow("numeric version") << QByteArray(R"({"release":{"last_version":1.4,"changes":[]}})");
        QTest::newRow("no changes") << QByteArray(R"({"release":{"last_version":"1.4.2"}})");
        QTest::newRow("change not text") << QByteArray(R"({"test":{"last_version":"1.4.2","changes":[3]}})");
    }
    void refusesMalformedDocuments() {
        QFETCH(QByteArray, document);
        QVERIFY_THROWS_EXCEPTION(DecodeError, VersionInfo::fromJson(Json::parse(document.toStdString())));
    }
};

QTEST_GUILESS_MAIN(TestVersionInfo)
#include "tst_version_info.moc"
