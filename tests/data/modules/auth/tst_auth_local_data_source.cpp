#include "data/core/record_store/hive_boxes.h"
#include "data/modules/auth/local/auth_local_data_source.h"
#include "support/await_task.h"
#include "support/temp_record_store.h"

#include <QTest>

using test_support::awaitTask;
using test_support::TempRecordStore;

class TestAuthLocalDataSource : public QObject {
    Q_OBJECT

private slots:
    // Signing in twice leaves exactly the second session, which outlives a restart.
    void saveReplacesTheSession() {
        TempRecordStore store;
        AuthLocalDataSource source;
        awaitTask(source.saveSession(SessionHiveDto{QStringLiteral("first")}));
        awaitTask(source.saveSession(SessionHiveDto{QStringLiteral("second")}));
        HiveBoxes::close();
        HiveBoxes::init(store.folder());

        QCOMPARE(awaitTask(source.getSession()), SessionHiveDto{QStringLiteral("second")});
        const bool single = awaitTask(HiveBoxes::useBox<SessionHiveDto>(
            [](Box& box) -> QCoro::Task<bool> { co_return box.length() == 1; }));
        QVERIFY(single);
    }

    void deleteRemovesTheSession() {
        TempRecordStore store;
        AuthLocalDataSource source;
        awaitTask(source.saveSession(SessionHiveDto{QStringLiteral("token")}));
        awaitTask(source.deleteSession());
        QCOMPARE(awaitTask(source.getSession()), std::nullopt);
    }

    // The session box is closed again after each operation.
    void boxIsClosedBetweenOperations() {
        TempRecordStore store;
        AuthLocalDataSource source;
        awaitTask(source.saveSession(SessionHiveDto{QStringLiteral("token")}));
        QVERIFY(!HiveBoxes::store().isBoxOpen(QStringLiteral("session")));
        awaitTask(source.getSession());
        QVERIFY(!HiveBoxes::store().isBoxOpen(QStringLiteral("session")));
    }

    // Without a prepared store, the failure reaches the caller as an exception.
    void unpreparedStoreThrows() {
        HiveBoxes::close();
        QVERIFY_THROWS_EXCEPTION(RecordStoreError, awaitTask(AuthLocalDataSource().getSession()));
    }
};

QTEST_GUILESS_MAIN(TestAuthLocalDataSource)
#include "tst_auth_local_data_source.moc"
