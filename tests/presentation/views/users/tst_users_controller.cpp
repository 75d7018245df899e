#include "core/clock.h"
#include "core/service_registry.h"
#include "di/modules/user_injection_container.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/filter_utils.h"
#include "presentation/views/users/users_controller.h"
#include "support/await_task.h"
#include "support/json_compare.h"
#include "support/network_testbed.h"
#include "support/temp_record_store.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString kToken = QStringLiteral("a.eyJzdWIiOiIxIn0.c"); // no "exp": never expires
const QString kUsers = QStringLiteral("/v1/user");
// The clock of every test: 5 March 2024, 14:07 local time.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7));
// Steps 1 and 4: the older bound is 30 days back, the newer one a day back, sent an hour later.
const QByteArray kDatesOneToFour =
    R"("startDate":"2024-02-04T14:07:00.000","endDate":"2024-03-04T15:07:00.000")";
} // namespace

// The users list's controller over the real user module, with the server faked: what each
// action of the screen sends.
class TestUsersController : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test_support::TempRecordStore> store;
    std::unique_ptr<NetworkTestbed> bed;
    std::unique_ptr<UsersController> users;

    FakeNetworkAccessManager& network() { return *bed->fake(); }
    QList<RecordedRequest> usersRequests() { return network().requestsTo(kUsers); }
    bool idle() { return !users->infinitePagination().isLoading.get(); }

    // Runs one action of the screen, written as "<action>[:<argument>]".
    void run(const QString& action) {
        const QString name = action.section(u':', 0, 0);
        const QString argument = action.section(u':', 1);
        if (name == u"search") {
            test_support::awaitTask(users->search(argument));
        } else if (name == u"role") {
            test_support::awaitTask(users->chooseRoleRow(argument.toInt()));
        } else if (name == u"resetRole") {
            test_support::awaitTask(users->resetRoleFilter());
        } else if (name == u"activity") {
            test_support::awaitTask(users->applyActivityRange(argument.section(u',', 0, 0).toInt(),
                                                              argument.section(u',', 1).toInt()));
        } else if (name == u"resetActivity") {
            test_support::awaitTask(users->resetActivityFilter());
        } else if (name == u"refresh") {
            test_support::awaitTask(users->refresh());
        } else if (name == u"type") {
            // What the screen's field listener hands over while the user types.
            users->searchController()->setText(argument);
            test_support::awaitTask(users->onSearchFieldChanged(argument));
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
        }
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    }

private Q_SLOTS:
    void initTestCase() {
        // The program's settling: five ticks of 250 ms, 1.25 s after the last movement.
        QCOMPARE(SliderSettleTimer::tickInterval(), std::chrono::milliseconds(250));
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false\nzelmo.network=false"));
        Localization::instance().init(nullptr);
        Localization::instance().setLanguage(QStringLiteral("en"));
    }
    void init() {
        Clock::setSource([] { return kNow; });
        SliderSettleTimer::setTickInterval(std::chrono::milliseconds(20));
        store = std::make_unique<test_support::TempRecordStore>();
        bed = std::make_unique<NetworkTestbed>();
        bed->sessions().setToken(kToken);
        userInjectionContainer(ServiceRegistry::instance());
        network().addReply("GET", kUsers, CannedReply::json(200, {{"data", Json::array()}}));
        users = std::make_unique<UsersController>(ServiceRegistry::instance());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    }
    void cleanup() {
        users.reset();
        bed.reset();
        store.reset();
        SliderSettleTimer::setTickInterval(std::chrono::milliseconds(250));
        Clock::reset();
    }

    void openingLoadsTheFirstPageWithoutFilter() {
        const QList<RecordedRequest> requests = usersRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("GET"));
        QCOMPARE(requests[0].queryValue(QStringLiteral("filter")), QStringLiteral("{}"));
        QCOMPARE(requests[0].queryValue(QStringLiteral("limit")), QStringLiteral("20"));
        QCOMPARE(requests[0].queryValue(QStringLiteral("page")), QStringLiteral("1"));
        QVERIFY(!requests[0].queryKeys().contains(QStringLiteral("search")));
        QCOMPARE(users->selectedRoleRow.get(), 0);
        QVERIFY(!users->isSearching.get());
    }

    void actionsSendTheirFilter_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("requests"); // including the one at opening
        QTest::addColumn<bool>("hasSearch");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<int>("markedRow");

        const QByteArray dates = "{" + kDatesOneToFour + "}";
        QTest::newRow("search") << QStringList{"search:ana"} << 2 << true << "ana" << QByteArray("{}") << 0;
        QTest::newRow("an empty search sends nothing")
            << QStringList{"search:"} << 1 << false << "" << QByteArray("{}") << 0;
        QTest::newRow("admin while searching keeps the search")
            << QStringList{"search:ana", "role:2"} << 3 << true << "ana" << QByteArray(R"({"role":"ADMIN"})")
            << 2;
        QTest::newRow("all removes the role and keeps the search")
            << QStringList{"search:ana", "role:2", "role:0"} << 4 << true << "ana" << QByteArray("{}") << 0;
        QTest::newRow("a search keeps the role") << QStringList{"role:1", "search:bo"} << 3 << true << "bo"
                                                 << QByteArray(R"({"role":"SUPER_ADMIN"})") << 1;
        QTest::newRow("the role's reset mark keeps the search")
            << QStringList{"search:ana", "role:3", "resetRole"} << 4 << true << "ana" << QByteArray("{}")
            << 0;
        QTest::newRow("activity steps 1 to 4")
            << QStringList{"activity:1,4"} << 2 << false << "" << dates << 0;
        QTest::newRow("activity steps 0 to 10")
            << QStringList{"activity:0,10"} << 2 << false << ""
            << QByteArray(R"({"startDate":"2022-03-06T14:07:00.000","endDate":"2024-03-05T15:07:00.000"})")
            << 0;
        QTest::newRow("activity keeps the role")
            << QStringList{"role:2", "activity:1,4"} << 3 << false << ""
            << QByteArray(R"({"role":"ADMIN",)" + kDatesOneToFour + "}") << 2;
        QTest::newRow("activity reset keeps the role")
            << QStringList{"role:2", "activity:1,4", "resetActivity"} << 4 << false << ""
            << QByteArray(R"({"role":"ADMIN"})") << 2;
        QTest::newRow("a role keeps the dates")
            << QStringList{"activity:1,4", "role:3"} << 3 << false << ""
            << QByteArray(R"({"role":"USER",)" + kDatesOneToFour + "}") << 3;
        QTest::newRow("all keeps the dates")
            << QStringList{"activity:1,4", "role:2", "role:0"} << 4 << false << "" << dates << 0;
        QTest::newRow("refresh resends the filter")
            << QStringList{"search:ana", "role:2", "activity:1,4", "refresh"} << 5 << true << "ana"
            << QByteArray(R"({"role":"ADMIN",)" + kDatesOneToFour + "}") << 2;
        QTest::newRow("clearing the field after a search")
            << QStringList{"search:ana", "type:"} << 3 << true << "" << QByteArray("{}") << 0;
        QTest::newRow("clearing the field keeps the role")
            << QStringList{"role:2", "search:ana", "type:"} << 4 << true << ""
            << QByteArray(R"({"role":"ADMIN"})") << 2;
        QTest::newRow("typing and clearing without a search sends nothing")
            << QStringList{"type:an", "type:"} << 1 << false << "" << QByteArray("{}") << 0;
    }
    void actionsSendTheirFilter() {
        QFETCH(QStringList, actions);
        QFETCH(int, requests);
        QFETCH(bool, hasSearch);
        QFETCH(QString, search);
        QFETCH(QByteArray, filter);
        QFETCH(int, markedRow);
        for (const QString& action : actions)
            run(action);
        QCOMPARE(usersRequests().size(), requests);
        const RecordedRequest last = usersRequests().last();
        QCOMPARE(last.queryKeys().contains(QStringLiteral("search")), hasSearch);
        if (hasSearch)
            QCOMPARE(last.queryValue(QStringLiteral("search")), search);
        QCOMPARE(last.queryValue(QStringLiteral("filter")).toUtf8(), filter);
        // Every filter action starts over from the first page.
        QCOMPARE(last.queryValue(QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(last.queryValue(QStringLiteral("limit")), QStringLiteral("20"));
        QCOMPARE(users->selectedRoleRow.get(), markedRow);
    }

    void sectionFlagsFollowTheActions() {
        QSignalSpy changes(users.get(), &UsersController::filterSectionsChanged);
        run(QStringLiteral("role:2"));
        QVERIFY(users->isRoleFilterActive);
        run(QStringLiteral("role:0"));
        QVERIFY(!users->isRoleFilterActive);
        run(QStringLiteral("activity:2,5"));
        QVERIFY(users->isActivityFilterActive);
        users->moveActivityRange(2.5, 5.5);
        run(QStringLiteral("resetActivity"));
        QVERIFY(!users->isActivityFilterActive);
        QCOMPARE(users->sliderStart, 0.0);
        QCOMPARE(users->sliderEnd, 10.0);
        QVERIFY(changes.size() >= 5);
    }

    void theSliderSettlesOnceAfterTheLastMovement() {
        const SliderSettleTimer& settle = users->sliderSettleTimer();
        QSignalSpy ticks(&settle, &SliderSettleTimer::ticked);
        users->moveActivityRange(1.3, 2.0);
        // The thumbs move at once; nothing is sent yet.
        QCOMPARE(users->sliderStart, 1.3);
        QCOMPARE(users->sliderEnd, 2.0);
        QVERIFY(settle.isRunning());
        QCOMPARE(usersRequests().size(), 1);
        // A further movement on the second tick starts the countdown again.
        connect(&settle, &SliderSettleTimer::ticked, users.get(), [this, &ticks] {
            if (ticks.size() == 2)
                users->moveActivityRange(1.6, 4.2);
        });
        QTRY_COMPARE_WITH_TIMEOUT(usersRequests().size(), 2, 5000);
        // Five ticks of 0.25 after the last movement: 2 + 5.
        QCOMPARE(ticks.size(), 7);
        QVERIFY(!settle.isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        QCOMPARE(usersRequests().last().queryValue(QStringLiteral("filter")).toUtf8(),
                 "{" + kDatesOneToFour + "}");
        QVERIFY(users->isActivityFilterActive);
        QCOMPARE(usersRequests().size(), 2);
    }

    void resettingTheActivityDropsAPendingMovement() {
        users->moveActivityRange(3, 6);
        run(QStringLiteral("resetActivity"));
        QVERIFY(!users->sliderSettleTimer().isRunning());
        QCOMPARE(usersRequests().size(), 2);
        QCOMPARE(usersRequests().last().queryValue(QStringLiteral("filter")), QStringLiteral("{}"));
        QCOMPARE(users->sliderStart, 0.0);
    }

    void stepsStandForPointsInTime_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("daysBack");
        const int days[] = {0, 1, 7, 14, 30, 60, 90, 180, 270, 365, 730};
        for (int step = 0; step < FilterUtils::activityStepCount; ++step)
            QTest::addRow("step %d", step) << step << days[step];
        QTest::newRow("below the steps") << -1 << 0;
        QTest::newRow("beyond the steps") << 11 << 0;
    }
    void stepsStandForPointsInTime() {
        QFETCH(int, step);
        QFETCH(int, daysBack);
        QCOMPARE(convertRangeToDateTime(step), kNow.addSecs(-qint64(daysBack) * 86400));
    }

    void updateUserGivesTheServersAnswer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << 200 << true;
        QTest::newRow("refused") << 403 << false;
    }
    void updateUserGivesTheServersAnswer() {
        QFETCH(int, status);
        QFETCH(bool, accepted);
        network().addReply("PUT", QStringLiteral("/v1/user/7"),
                           status == 200
                               ? CannedReply::json(200, {{"data", Json::object()}})
                               : CannedReply::json(status, {{"message", "forbidden"},
                                                            {"details", {{"error", "forbidden"}}}}));
        UserEntity user;
        user.id = QStringLiteral("7");
        user.role = UserRole::ADMIN;
        const VoidResult result = test_support::awaitTask(users->updateUser(user));
        QCOMPARE(result.isFailure(), !accepted);
        const QList<RecordedRequest> sent = network().requestsTo(QStringLiteral("/v1/user/7"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("PUT"));
        QCOMPARE_JSON(sent[0].jsonBody(), Json({{"role", "ADMIN"}}));
    }
};

QTEST_MAIN(TestUsersController)
#include "tst_users_controller.moc"
