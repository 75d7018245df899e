/*
 * Feeds bundles with chosen change times to BundleGrouping::group and compares the day groups that
 * come back: their dates, sizes, names and leading tile flags. main sets the process time zone
 * before the application object exists, and initTestCase checks that it took effect, because the
 * expected dates hold for that zone. The data-driven tests pass times as text through changedAt
 * and hand in today as a fixed date, so no expected result depends on the day the test runs.
 */
#include "presentation/views/bundles/bundle_grouping.h"

#include <QCoreApplication>
#include <QTest>
#include <ctime>

// Test data columns store their values by meta type, so the list type has to be known to that
// system before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(QList<QDate>)

namespace {
// A bundle named `name` changed at `iso` (an ISO-8601 time as the server sends it; without an
// offset it is local time).
BundleEntity changed(const QString& name, const QString& iso) {
    BundleEntity bundle;
    bundle.id = name;
    bundle.name = name;
    // Text that does not parse gives an invalid QDateTime and no error here, so a mistyped row
    // shows up later as a group without a date.
    bundle.updatedAt = QDateTime::fromString(iso, Qt::ISODateWithMs);
    return bundle;
}

// The position in the list becomes the name (b0, b1 and so on), and the order of the times stands
// for the order the server sent.
QList<BundleEntity> changedAt(const QStringList& times) {
    QList<BundleEntity> bundles;
    for (qsizetype i = 0; i < times.size(); ++i)
        bundles << changed(QStringLiteral("b%1").arg(i), times[i]);
    return bundles;
}

QStringList namesOf(const GroupedBundlesViewModel& group) {
    QStringList names;
    for (const BundleEntity& bundle : group.items)
        names << bundle.name;
    return names;
}
} // namespace

// Runs in Europe/Berlin (see main): summer time starts on 31 March 2024 at 02:00 and ends on
// 27 October 2024 at 03:00; in May the clock is two hours ahead of UTC.
class TestBundleGrouping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // Noon on 1 May lies in summer time, so the offset must be 7200 seconds. When initTestCase
        // fails, Qt Test skips the test functions, which avoids a row of misleading date failures.
        QVERIFY2(QDateTime(QDate(2024, 5, 1), QTime(12, 0)).offsetFromUtc() == 2 * 3600,
                 "the test needs the time zone Europe/Berlin");
    }

    void groupsByLocalDay_data() {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QList<QDate>>("days");
        QTest::addColumn<QList<int>>("sizes");

        QTest::newRow("either side of midnight")
            << QStringList{"2024-05-02T00:01:00", "2024-05-01T23:59:00"}
            << QList<QDate>{QDate(2024, 5, 2), QDate(2024, 5, 1)} << QList<int>{1, 1};
        // 00:30 is still at UTC+1 and 03:30 already at UTC+2, so the first two times are two hours
        // apart, not three, yet share one date.
        QTest::newRow("the day summer time starts (23 hours)")
            << QStringList{"2024-03-31T03:30:00", "2024-03-31T00:30:00", "2024-03-30T23:30:00"}
            << QList<QDate>{QDate(2024, 3, 31), QDate(2024, 3, 30)} << QList<int>{2, 1};
        // 00:30 and 23:30 on this day are exactly 24 hours apart, so grouping by spans of 24 hours
        // would split them. The third time is the latest but comes last: groups follow first
        // appearance, not the date.
        QTest::newRow("the day summer time ends (25 hours)")
            << QStringList{"2024-10-27T23:30:00", "2024-10-27T00:30:00", "2024-10-28T00:10:00"}
            << QList<QDate>{QDate(2024, 10, 27), QDate(2024, 10, 28)} << QList<int>{2, 1};
        // Two hours are added: 23:30 UTC becomes 01:30 on 2 May, while 21:59 UTC becomes 23:59 and
        // stays on 1 May.
        QTest::newRow("UTC 23:30 on 1 May is 2 May here")
            << QStringList{"2024-05-01T23:30:00Z", "2024-05-01T21:59:00Z"}
            << QList<QDate>{QDate(2024, 5, 2), QDate(2024, 5, 1)} << QList<int>{1, 1};
        // 23:30 at five hours behind UTC is 04:30 UTC on 2 May, which is 06:30 local time.
        QTest::newRow("an offset of its own") << QStringList{"2024-05-01T23:30:00-05:00"}
                                              << QList<QDate>{QDate(2024, 5, 2)} << QList<int>{1};
    }
    void groupsByLocalDay() {
        QFETCH(QStringList, times);
        QFETCH(QList<QDate>, days);
        QFETCH(QList<int>, sizes);
        // Today lies after the dates in the rows and no create tile is asked for, so an empty
        // group for today would show up as an extra entry.
        const QList<GroupedBundlesViewModel> groups =
            BundleGrouping::group(changedAt(times), QDate(2025, 1, 1), /*showCreateTile=*/false);
        QList<QDate> gotDays;
        QList<int> gotSizes;
        for (const GroupedBundlesViewModel& group : groups) {
            gotDays << group.date;
            gotSizes << int(group.items.size());
            QVERIFY(!group.hasLeadingTile);
        }
        QCOMPARE(gotDays, days);
        QCOMPARE(gotSizes, sizes);
    }

    void serverOrderIsKeptWithinAndAcrossDays() {
        // A server that is not strictly newest first: a day seen again joins its first group.
        const QList<BundleEntity> bundles{changed("a", "2024-05-03T10:00:00"), changed("b", "2024-05-02T10:00:00"),
                                          changed("c", "2024-05-03T09:00:00"), changed("d", "2024-05-02T11:00:00")};
        const QList<GroupedBundlesViewModel> groups = BundleGrouping::group(bundles, QDate(2024, 5, 3), false);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].date, QDate(2024, 5, 3));
        QCOMPARE(namesOf(groups[0]), (QStringList{"a", "c"}));
        // "b" stays ahead of "d" although it changed an hour earlier, so bundles are not sorted by
        // time inside a group.
        QCOMPARE(namesOf(groups[1]), (QStringList{"b", "d"}));
    }

    void createTileLeadsTodayOnlyWhenAsked_data() {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<bool>("showCreateTile");
        QTest::addColumn<QList<QDate>>("days");
        QTest::addColumn<QList<int>>("sizes");

        const QDate today(2024, 5, 3);
        // The group exists with zero items because it has to carry the create tile.
        QTest::newRow("nothing loaded") << QStringList{} << true << QList<QDate>{today} << QList<int>{0};
        QTest::newRow("nothing loaded, searching or filtered")
            << QStringList{} << false << QList<QDate>{} << QList<int>{};
        QTest::newRow("today's bundles join the create tile")
            << QStringList{"2024-05-03T09:00:00", "2024-05-02T09:00:00"} << true
            << QList<QDate>{today, QDate(2024, 5, 2)} << QList<int>{1, 1};
        QTest::newRow("nothing today: today still comes first")
            << QStringList{"2024-05-01T09:00:00"} << true << QList<QDate>{today, QDate(2024, 5, 1)}
            << QList<int>{0, 1};
        QTest::newRow("nothing today, filtered: no today")
            << QStringList{"2024-05-01T09:00:00"} << false << QList<QDate>{QDate(2024, 5, 1)} << QList<int>{1};
    }
    void createTileLeadsTodayOnlyWhenAsked() {
        QFETCH(QStringList, times);
        QFETCH(bool, showCreateTile);
        QFETCH(QList<QDate>, days);
        QFETCH(QList<int>, sizes);
        const QList<GroupedBundlesViewModel> groups =
            BundleGrouping::group(changedAt(times), QDate(2024, 5, 3), showCreateTile);
        QList<QDate> gotDays;
        QList<int> gotSizes;
        for (qsizetype i = 0; i < groups.size(); ++i) {
            gotDays << groups[i].date;
            gotSizes << int(groups[i].items.size());
            // With the create tile asked for, index 0 must carry the flag and later groups must
            // not; without it, no group may.
            QCOMPARE(groups[i].hasLeadingTile, showCreateTile && i == 0);
        }
        QCOMPARE(gotDays, days);
        QCOMPARE(gotSizes, sizes);
    }

    void aBundleWithoutTimeIsKeptApart() {
        BundleEntity undated;
        undated.name = QStringLiteral("undated");
        const QList<GroupedBundlesViewModel> groups =
            BundleGrouping::group({changed("a", "2024-05-03T10:00:00"), undated}, QDate(2024, 5, 3), false);
        QCOMPARE(groups.size(), 2);
        // The bundle is neither dropped nor counted under today: it gets a group of its own whose
        // date is invalid.
        QVERIFY(!groups[1].date.isValid());
        QCOMPARE(namesOf(groups[1]), QStringList{"undated"});
    }
};

int main(int argc, char** argv) {
    // The zone must be in force before Qt reads it.
    qputenv("TZ", "Europe/Berlin");
    // The C library keeps the zone it has read, so it must be told to read TZ again.
    tzset();
    QCoreApplication app(argc, argv);
    TestBundleGrouping test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bundle_grouping.moc"
