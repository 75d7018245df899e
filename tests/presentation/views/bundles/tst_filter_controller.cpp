#include "core/service_registry.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_params_text.h"
#include "presentation/views/bundles/filter_controller.h"
#include "support/fake_bundle_repository.h"

#include <QSignalSpy>
#include <QTest>

using bundle_test::describe;
using bundle_test::parse;

namespace {
const QDate kFirst(2024, 3, 1);
const QDate kLast(2024, 3, 5);
} // namespace

// The filter panel's state: what "apply" and the section resets send to the bundle list.
class TestFilterController : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<FakeBundleRepository> repo;
    std::unique_ptr<BundleController> bundles;
    std::unique_ptr<FilterController> filter;

    bool idle() const { return !bundles->infinitePagination().isLoading.get(); }
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000); }
    GetBundlesParams lastRequest() const { return repo->listFilters.last(); }

    // Fills every section of the panel.
    void fillEverything() {
        filter->countFromController()->setText(QStringLiteral("3"));
        filter->countToController()->setText(QStringLiteral("9"));
        filter->toggleOnlyBroken();
        filter->takePickedRange({kFirst, kLast});
    }

private Q_SLOTS:
    void init() {
        ServiceRegistry::instance().reset();
        repo = FakeBundleRepository::install(ServiceRegistry::instance());
        bundles = std::make_unique<BundleController>(ServiceRegistry::instance());
        filter = std::make_unique<FilterController>();
        settle();
    }
    void cleanup() {
        filter.reset();
        bundles.reset();
        repo.reset();
        ServiceRegistry::instance().reset();
    }

    void apply_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<bool>("dates");
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("countActive");
        QTest::addColumn<bool>("anyActive");
        QTest::newRow("nothing") << "" << "" << false << false << "search=" << false << false;
        QTest::newRow("both counts") << "3" << "12" << false << false << "search= count=3..12" << true << true;
        // Ordered as the calendar orders a range, and shown so: a reversed range would list nothing.
        QTest::newRow("reversed counts") << "57" << "30" << false << false << "search= count=30..57" << true << true;
        QTest::newRow("equal counts") << "5" << "5" << false << false << "search= count=5..5" << true << true;
        QTest::newRow("from alone") << "7" << "" << false << false << "search= count=7..-" << true << true;
        QTest::newRow("no number") << "x" << "" << false << false << "search=" << true << true;
        QTest::newRow("broken") << "" << "" << true << false << "search= broken" << false << true;
        QTest::newRow("dates") << "" << "" << false << true << "search= days=2024-03-01..2024-03-05" << false
                               << true;
        QTest::newRow("everything") << "0" << "99" << true << true
                                    << "search= days=2024-03-01..2024-03-05 count=0..99 broken" << true << true;
    }
    void apply() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, broken);
        QFETCH(bool, dates);
        QFETCH(QString, request);
        QFETCH(bool, countActive);
        QFETCH(bool, anyActive);
        filter->countFromController()->setText(from);
        filter->countToController()->setText(to);
        if (broken)
            filter->toggleOnlyBroken();
        if (dates)
            filter->takePickedRange({kFirst, kLast});
        // The panel only edits: nothing is asked for before "apply".
        QCOMPARE(repo->listFilters.size(), 1);
        filter->apply(*bundles);
        settle();
        QCOMPARE(repo->listFilters.size(), 2);
        GetBundlesParams expected = parse(request);
        if (from == u"7")
            expected.countTo.reset(); // a half pair is sent as it stands; the request drops it
        QVERIFY2(lastRequest() == expected, qPrintable(describe(lastRequest())));
        QCOMPARE(filter->isCountFilterActive.get(), countActive);
        QCOMPARE(filter->hasActiveFilters.get(), anyActive);
        if (expected.countFrom && expected.countTo) {
            QCOMPARE(filter->countFromController()->text(), QString::number(*expected.countFrom));
            QCOMPARE(filter->countToController()->text(), QString::number(*expected.countTo));
        }
    }

    void untickedBoxSendsNoBrokenCondition() {
        filter->toggleOnlyBroken();
        filter->apply(*bundles);
        settle();
        QCOMPARE(lastRequest().hasBroken, std::optional<bool>(true));
        filter->toggleOnlyBroken();
        QCOMPARE(filter->onlyBroken.get(), std::nullopt);
        filter->apply(*bundles);
        settle();
        QCOMPARE(lastRequest().hasBroken, std::nullopt);
        QVERIFY(!filter->hasActiveFilters.get());
    }

    void applyKeepsTheSearch() {
        bundles->submitSearch(QStringLiteral("tree"));
        settle();
        fillEverything();
        filter->apply(*bundles);
        settle();
        QVERIFY2(lastRequest() == parse(QStringLiteral("search=tree days=2024-03-01..2024-03-05 count=3..9 broken")),
                 qPrintable(describe(lastRequest())));
    }

    void typingMarksTheCountSection() {
        QVERIFY(!filter->isCountFilterActive.get());
        filter->countToController()->setText(QStringLiteral("7"));
        QVERIFY(filter->isCountFilterActive.get());
        // Emptying by typing leaves the mark until the list follows the panel.
        filter->countToController()->setText(QString());
        QVERIFY(filter->isCountFilterActive.get());
        filter->apply(*bundles);
        QVERIFY(!filter->isCountFilterActive.get());
        QVERIFY(!filter->hasActiveFilters.get());
    }

    void resetSection_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("request");
        QTest::newRow("count") << "count" << "search=tree days=2024-03-01..2024-03-05 broken";
        QTest::newRow("broken") << "broken" << "search=tree days=2024-03-01..2024-03-05 count=3..9";
        QTest::newRow("dates") << "dates" << "search=tree count=3..9 broken";
    }
    void resetSection() {
        QFETCH(QString, section);
        QFETCH(QString, request);
        bundles->submitSearch(QStringLiteral("tree"));
        fillEverything();
        filter->apply(*bundles);
        settle();
        const int requests = repo->listFilters.size();
        QSignalSpy datesChanged(filter.get(), &FilterController::datesChanged);
        if (section == u"count")
            filter->resetCount(*bundles);
        else if (section == u"broken")
            filter->resetOnlyBroken(*bundles);
        else
            filter->resetDates(*bundles);
        settle();
        // The list follows at once, without that condition only.
        QCOMPARE(repo->listFilters.size(), requests + 1);
        QVERIFY2(lastRequest() == parse(request), qPrintable(describe(lastRequest())));
        QVERIFY(filter->hasActiveFilters.get());
        QCOMPARE(filter->isCountFilterActive.get(), section != u"count");
        QCOMPARE(filter->countFromController()->text().isEmpty(), section == u"count");
        QCOMPARE(filter->countToController()->text().isEmpty(), section == u"count");
        QCOMPARE(filter->onlyBroken.get().has_value(), section != u"broken");
        QCOMPARE(filter->isDateFilterActive.get(), section != u"dates");
        QCOMPARE(filter->startDate.has_value(), section != u"dates");
        QCOMPARE(filter->endDate.has_value(), section != u"dates");
        QCOMPARE(filter->startDateText.has_value(), section != u"dates");
        QCOMPARE(filter->endDateText.has_value(), section != u"dates");
        QCOMPARE(datesChanged.size(), section == u"dates" ? 1 : 0);
    }

    void resettingEverySectionClearsTheMark() {
        fillEverything();
        filter->apply(*bundles);
        QVERIFY(filter->hasActiveFilters.get());
        filter->resetCount(*bundles);
        filter->resetOnlyBroken(*bundles);
        filter->resetDates(*bundles);
        settle();
        QVERIFY(!filter->hasActiveFilters.get());
        QVERIFY2(lastRequest() == parse(QStringLiteral("search=")), qPrintable(describe(lastRequest())));
    }

    void takePickedRange_data() {
        QTest::addColumn<QList<QDate>>("picked");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        QTest::newRow("one day") << QList<QDate>{kLast} << kLast << kLast << "05.03.2024" << "05.03.2024";
        QTest::newRow("two days") << QList<QDate>{kFirst, kLast} << kFirst << kLast << "01.03.2024"
                                  << "05.03.2024";
        QTest::newRow("the year's turn") << QList<QDate>{QDate(2023, 12, 31), QDate(2024, 1, 1)}
                                         << QDate(2023, 12, 31) << QDate(2024, 1, 1) << "31.12.2023"
                                         << "01.01.2024";
    }
    void takePickedRange() {
        QFETCH(QList<QDate>, picked);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        QSignalSpy datesChanged(filter.get(), &FilterController::datesChanged);
        filter->takePickedRange(picked);
        QCOMPARE(filter->startDate, std::optional<QDateTime>(QDateTime(start, QTime(0, 0))));
        QCOMPARE(filter->endDate, std::optional<QDateTime>(QDateTime(end, QTime(0, 0))));
        QCOMPARE(filter->startDate->timeSpec(), Qt::LocalTime);
        QCOMPARE(filter->startDateText, std::optional<QString>(startText));
        QCOMPARE(filter->endDateText, std::optional<QString>(endText));
        QVERIFY(filter->isDateFilterActive.get());
        QCOMPARE(datesChanged.size(), 1);
        // Picking is not applying.
        QCOMPARE(repo->listFilters.size(), 1);
        QVERIFY(!filter->hasActiveFilters.get());
    }

    void nothingPickedChangesNothing() {
        filter->takePickedRange({kFirst, kLast});
        QSignalSpy datesChanged(filter.get(), &FilterController::datesChanged);
        filter->takePickedRange({});
        QCOMPARE(datesChanged.size(), 0);
        QCOMPARE(filter->startDateText, std::optional<QString>(QStringLiteral("01.03.2024")));
        QCOMPARE(filter->endDateText, std::optional<QString>(QStringLiteral("05.03.2024")));
    }
};

QTEST_GUILESS_MAIN(TestFilterController)
#include "tst_filter_controller.moc"
