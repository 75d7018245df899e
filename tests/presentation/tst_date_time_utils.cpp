#include "presentation/constants/app_utils/date_time_utils.h"
#include "presentation/localization/localization.h"

#include <QTest>

#include <ctime>

class TestDateTimeUtils : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Localization::instance().init(nullptr);
        Localization::instance().setLanguage(QStringLiteral("en"));
    }

    void formatTimeAgo_data() {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("expected");
        const auto t = [](const char* key) { return translate(key); };
        const auto minutes = [&](int m, const char* word) {
            return QStringLiteral("%1 %2 %3").arg(m).arg(t(word), t("ago"));
        };
        const auto hours = [&](int h, const char* hw, int m, const char* mw) {
            return QStringLiteral("%1 %2 %3 %4 %5").arg(h).arg(t(hw)).arg(m).arg(t(mw), t("ago"));
        };
        const qint64 s = 1000, min = 60 * s, h = 60 * min;
        QTest::newRow("59 s") << 59 * s << t("now");
        QTest::newRow("59.999 s") << 60 * s - 1 << t("now");
        QTest::newRow("60 s") << 60 * s << minutes(1, "minute");
        QTest::newRow("2 min") << 2 * min << minutes(2, "minutes");
        QTest::newRow("59 min 59 s") << 59 * min + 59 * s << minutes(59, "minutes");
        QTest::newRow("1 h") << h << hours(1, "hour", 0, "minute");
        QTest::newRow("1 h 1 min") << h + min << hours(1, "hour", 1, "minute");
        QTest::newRow("2 h 5 min") << 2 * h + 5 * min << hours(2, "hours", 5, "minutes");
        QTest::newRow("23 h 59 min") << 23 * h + 59 * min << hours(23, "hours", 59, "minutes");
        QTest::newRow("future") << -5 * h << t("now");
    }
    void formatTimeAgo() {
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, expected);
        const QDateTime now(QDate(2024, 3, 10), QTime(12, 0));
        QCOMPARE(DateTimeUtils::formatTimeAgo(now.addMSecs(-elapsedMs), now), expected);
    }

    void aDayOrMoreShowsTheDate() {
        const QDateTime now(QDate(2024, 3, 10), QTime(12, 0));
        QCOMPARE(DateTimeUtils::formatTimeAgo(now.addDays(-1), now), QStringLiteral("9 Mar 2024"));
        QCOMPARE(DateTimeUtils::formatTimeAgo(QDateTime(QDate(2024, 3, 5), QTime(8, 0)), now),
                 QStringLiteral("5 Mar 2024"));
    }

    void formatDateTimeUIShowsLocalWallClock() {
        const QDateTime utc(QDate(2024, 3, 5), QTime(14, 7), Qt::UTC);
        QCOMPARE(DateTimeUtils::formatDateTimeUI(utc), utc.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        qputenv("TZ", "Europe/Zagreb");
        tzset();
        QCOMPARE(DateTimeUtils::formatDateTimeUI(utc), QStringLiteral("05/03/2024 15:07"));
    }

    void longDatesFollowTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de") << "de" << QStringLiteral("5. März 2024");
        QTest::newRow("en") << "en" << QStringLiteral("March 5, 2024");
        QTest::newRow("hr") << "hr" << QStringLiteral("5. ožujka 2024.");
    }
    void longDatesFollowTheLanguage() {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        Localization::instance().setLanguage(code);
        QCOMPARE(DateTimeUtils::formatLongDate(QDate(2024, 3, 5)), expected);
        Localization::instance().setLanguage(QStringLiteral("en"));
    }
};

QTEST_GUILESS_MAIN(TestDateTimeUtils)
#include "tst_date_time_utils.moc"
