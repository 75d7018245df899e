#include "data/core/record_store/hive_boxes.h"
#include "data/modules/user/local/user_local_data_source.h"
#include "support/await_task.h"
#include "support/temp_record_store.h"

#include <QTest>

using test_support::awaitTask;
using test_support::TempRecordStore;

namespace {

UserHiveDto userNamed(const QString& name, std::optional<QString> role = QStringLiteral("ADMIN")) {
    return UserHiveDto{QStringLiteral("id-") + name, name, name + QStringLiteral("@example.org"),
                       std::move(role), std::nullopt};
}

// What a listener of one user stream heard: the names in order ("null" for no user).
struct Heard {
    QStringList names;
    bool done = false;
};

std::shared_ptr<Heard> listenTo(Stream<std::optional<UserHiveDto>> stream) {
    auto heard = std::make_shared<Heard>();
    stream.listen(
        [heard](const std::optional<UserHiveDto>& user) { heard->names << (user ? user->username : "null"); },
        [heard] { heard->done = true; });
    return heard;
}

} // namespace

class TestUserLocalDataSource : public QObject {
    Q_OBJECT

private slots:
    void emptyBoxHasNoUser() {
        TempRecordStore store;
        QCOMPARE(awaitTask(UserLocalDataSource().lastUser()), std::nullopt);
    }

    // Every save replaces the user under a new integer key; the box keeps one record.
    void saveReplacesTheUser() {
        TempRecordStore store;
        UserLocalDataSource source;
        awaitTask(source.saveUser(userNamed(QStringLiteral("ann"))));
        const auto firstKeys = HiveBoxes::userBox()->keys();
        awaitTask(source.saveUser(userNamed(QStringLiteral("bob"), std::nullopt)));

        QCOMPARE(awaitTask(source.lastUser()), userNamed(QStringLiteral("bob"), std::nullopt));
        const auto keys = HiveBoxes::userBox()->keys();
        QCOMPARE(keys.size(), size_t(1));
        QCOMPARE(firstKeys.size(), size_t(1));
        QVERIFY(std::holds_alternative<uint32_t>(keys.front()));
        QVERIFY(std::get<uint32_t>(keys.front()) > std::get<uint32_t>(firstKeys.front()));

        // Survives a restart, and the next key is still new.
        HiveBoxes::close();
        HiveBoxes::init(store.folder());
        QCOMPARE(awaitTask(source.lastUser()), userNamed(QStringLiteral("bob"), std::nullopt));
        awaitTask(source.saveUser(userNamed(QStringLiteral("cy"))));
        QVERIFY(std::get<uint32_t>(HiveBoxes::userBox()->keys().front()) > std::get<uint32_t>(keys.front()));
    }

    void deleteEmptiesTheBox() {
        TempRecordStore store;
        UserLocalDataSource source;
        awaitTask(source.saveUser(userNamed(QStringLiteral("ann"))));
        awaitTask(source.deleteUser());
        QCOMPARE(awaitTask(source.lastUser()), std::nullopt);
        QCOMPARE(QFileInfo(store.boxPath(QStringLiteral("user"))).size(), 0);
    }

    // When the box holds several records (a file from elsewhere), the last one counts.
    void lastRecordCounts() {
        TempRecordStore store;
        HiveBoxes::userBox()->add(userNamed(QStringLiteral("old")));
        HiveBoxes::userBox()->add(userNamed(QStringLiteral("new")));
        QCOMPARE(awaitTask(UserLocalDataSource().lastUser()), userNamed(QStringLiteral("new")));
    }

    // The user box is opened once and kept open.
    void userBoxStaysOpen() {
        TempRecordStore store;
        UserLocalDataSource source;
        awaitTask(source.saveUser(userNamed(QStringLiteral("ann"))));
        QVERIFY(HiveBoxes::store().isBoxOpen(QStringLiteral("user")));
        QCOMPARE(HiveBoxes::userBox().get(), HiveBoxes::userBox().get());
    }

    // A stream starts with the stored user, then hears every save and delete.
    void streamFollowsTheBox() {
        TempRecordStore store;
        UserLocalDataSource source;
        awaitTask(source.saveUser(userNamed(QStringLiteral("ann"))));
        const auto heard = listenTo(source.streamUser());
        awaitTask(source.saveUser(userNamed(QStringLiteral("bob"))));
        awaitTask(source.deleteUser());
        QCOMPARE(heard->names, QStringList({"ann", "bob", "null"}));
        QVERIFY(!heard->done);
    }

    // Opening a second stream ends the first; only the newest hears later changes.
    void newStreamRetiresTheOld() {
        TempRecordStore store;
        UserLocalDataSource source;
        const auto first = listenTo(source.streamUser());
        const auto second = listenTo(source.streamUser());
        awaitTask(source.saveUser(userNamed(QStringLiteral("ann"))));
        QCOMPARE(first->names, QStringList({"null"}));
        QVERIFY(first->done);
        QCOMPARE(second->names, QStringList({"null", "ann"}));
    }
};

QTEST_GUILESS_MAIN(TestUserLocalDataSource)
#include "tst_user_local_data_source.moc"
