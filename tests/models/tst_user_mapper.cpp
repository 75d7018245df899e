#include "core/decode_error.h"
#include "models/modules/user/user_mapper.h"
#include "support/json_compare.h"

#include <QLoggingCategory>
#include <QTest>

class TestUserMapper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roleIsExactAndCaseSensitive_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("absent");
        QTest::addColumn<int>("expected");
        QTest::newRow("ADMIN") << "ADMIN" << false << int(UserRole::ADMIN);
        QTest::newRow("SUPER_ADMIN") << "SUPER_ADMIN" << false << int(UserRole::SUPER_ADMIN);
        QTest::newRow("USER") << "USER" << false << int(UserRole::USER);
        QTest::newRow("lower case") << "admin" << false << int(UserRole::USER);
        QTest::newRow("padded") << " ADMIN" << false << int(UserRole::USER);
        QTest::newRow("absent") << "" << true << int(UserRole::USER);
    }
    void roleIsExactAndCaseSensitive() {
        QFETCH(QString, text);
        QFETCH(bool, absent);
        QFETCH(int, expected);
        const std::optional<QString> role = absent ? std::nullopt : std::optional<QString>(text);
        QCOMPARE(int(UserMapper::userRole(role)), expected);
        QCOMPARE(int(*UserMapper::mapHiveToEntity(UserHiveDto{"1", "a", std::nullopt, role, std::nullopt}).role),
                 expected);
    }

    void decodingRequiresTheShape_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::newRow("minimal") << QByteArray(R"({"id":"1","username":"a"})") << true;
        QTest::newRow("nulls") << QByteArray(R"({"id":"1","username":"a","email":null,"mobile":null})") << true;
        QTest::newRow("numeric id") << QByteArray(R"({"id":1,"username":"a"})") << false;
        QTest::newRow("no username") << QByteArray(R"({"id":"1"})") << false;
        QTest::newRow("mobile as text") << QByteArray(R"({"id":"1","username":"a","mobile":"yes"})") << false;
        QTest::newRow("not an object") << QByteArray(R"(["1"])") << false;
    }
    void decodingRequiresTheShape() {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        const Json parsed = Json::parse(json.toStdString());
        if (valid)
            QCOMPARE_JSON(UserApiDto::fromJson(parsed).toJson()["id"], parsed["id"]);
        else
            QVERIFY_THROWS_EXCEPTION(DecodeError, UserApiDto::fromJson(parsed));
    }

    void apiToEntityAndBack() {
        UserApiDto dto{"1", "ana", "2024-03-05T10:00:00.000Z", "a@b.c", "http://x/p.png", "ADMIN", true, "2.0.0"};
        const UserEntity user = UserMapper::mapApiToEntity(dto);
        QCOMPARE(user.username, std::optional<QString>(QStringLiteral("ana")));
        QCOMPARE(user.lastActivity->toUTC(), QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC));
        QCOMPARE(user.lastActivity->timeSpec(), Qt::LocalTime);
        const UserHiveDto stored = UserMapper::mapEntityToHive(user);
        QCOMPARE(stored, (UserHiveDto{"1", "ana", "a@b.c", "ADMIN", "http://x/p.png"}));

        dto.lastActivity = QStringLiteral("yesterday");
        QVERIFY_THROWS_EXCEPTION(DecodeError, UserMapper::mapApiToEntity(dto));
        QVERIFY_THROWS_EXCEPTION(DecodeError, UserMapper::mapEntityToHive(user.copyWith({.role = std::optional<UserRole>()})));
    }

    void copyWithKeepsReplacesAndClears() {
        UserEntity user;
        user.id = QStringLiteral("1");
        user.email = QStringLiteral("a@b.c");
        const UserEntity changed =
            user.copyWith({.username = QStringLiteral("new"), .email = std::optional<QString>()});
        QCOMPARE(changed.id, user.id);
        QCOMPARE(changed.username, std::optional<QString>(QStringLiteral("new")));
        QVERIFY(!changed.email);
    }
};

QTEST_GUILESS_MAIN(TestUserMapper)
#include "tst_user_mapper.moc"
