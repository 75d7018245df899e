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

    // The one rule every reader of the feed shares: a channel follows its own entry, and only a
    // greater version counts as newer.
    void eachChannelFollowsItsOwnEntry_data() {
        QTest::addColumn<bool>("isRelease");
        QTest::addColumn<QString>("running");
        QTest::addColumn<int>("need"); // -1 no answer, 0 no, 1 yes
        QTest::addColumn<QString>("installer");
        QTest::newRow("release: newer") << true << "1.4.1" << 1 << "1.5.0.exe";
        QTest::newRow("release: same") << true << "1.5.0" << 0 << "1.5.0.exe";
        QTest::newRow("release: newer test build ignored") << true << "1.6.0" << 0 << "1.5.0.exe";
        QTest::newRow("test: newer") << false << "1.6.0" << 1 << "2.0.0_dev.exe";
        QTest::newRow("test: running is newer") << false << "10.0" << 0 << "2.0.0_dev.exe";
        QTest::newRow("running is no version") << false << "dev" << -1 << "2.0.0_dev.exe";
    }
    void eachChannelFollowsItsOwnEntry() {
        QFETCH(bool, isRelease);
        QFETCH(QString, running);
        QFETCH(int, need);
        QFETCH(QString, installer);
        const auto channel = isRelease ? AppIdentity::Channel::release : AppIdentity::Channel::test;
        const VersionInfo info{.test = BuildInfo{QStringLiteral("2.0.0"), {}},
                               .release = BuildInfo{QStringLiteral("1.5.0"), {}}};
        const std::optional<bool> answer = info.needUpdate(running, channel);
        QCOMPARE(answer ? int(*answer) : -1, need);
        QCOMPARE(info.nextVersion(channel), std::optional<QString>(isRelease ? "1.5.0" : "2.0.0"));
        QCOMPARE(VersionInfo::installerName(*info.publishedVersion(channel), channel), installer);
    }

    void aMissingOrUnreadableEntryOffersNothing() {
        const VersionInfo onlyTest{.test = BuildInfo{QStringLiteral("2.0.0"), {}}, .release = std::nullopt};
        QVERIFY(!onlyTest.nextVersion(AppIdentity::Channel::release));
        QVERIFY(!onlyTest.needUpdate(QStringLiteral("1.0.0"), AppIdentity::Channel::release));
        const VersionInfo beta{.test = std::nullopt, .release = BuildInfo{QStringLiteral("2.0-beta"), {}}};
        QCOMPARE(beta.nextVersion(AppIdentity::Channel::release), std::optional<QString>("2.0-beta"));
        QVERIFY(!beta.publishedVersion(AppIdentity::Channel::release));
        QVERIFY(!beta.needUpdate(QStringLiteral("1.0.0"), AppIdentity::Channel::release));
    }
};

QTEST_GUILESS_MAIN(TestVersionInfo)
#include "tst_version_info.moc"
