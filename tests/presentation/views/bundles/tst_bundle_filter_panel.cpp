/*
 * Drives the bundle filter panel with mouse and key events and checks its widgets, the
 * FilterController behind them and the requests that reach an in-memory repository. Input in a
 * section changes the filter's state at once, but the list is asked for again only on "apply" or
 * when a section is reset. Days come from a calendar dialog, which opens asynchronously, so the
 * helpers wait for it and the tests wait for it to close before reading the result. init() fixes
 * the clock before building the panel because the calendar's first range is counted back from it.
 * cleanup() removes the window and panel before the controllers they refer to.
 */
#include "core/clock.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/check_box_filter.h"
#include "presentation/common_widgets/filter_menu.h"
#include "presentation/common_widgets/kit_test_environment.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_filter_panel.h"
#include "presentation/views/bundles/bundle_params_text.h"
#include "presentation/views/bundles/calendar_range_dialog.h"
#include "presentation/views/bundles/date_select_button.h"
#include "presentation/views/bundles/filter_by_modified_date.h"
#include "presentation/views/bundles/filter_by_picture_count.h"
#include "presentation/views/bundles/filter_controller.h"
#include "presentation/views/bundles/filter_only_broken.h"
#include "presentation/views/bundles/range_calendar_widget.h"
#include "presentation/views/users/filter_title_widget.h"
#include "support/fake_bundle_repository.h"
#include "support/retranslation_check.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using bundle_test::describe;
using bundle_test::parse;

namespace {
// The clock of every test: 5 March 2024, 14:07 local time.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7));
} // namespace

// The bundle filter panel as the user works it: typing counts, ticking, picking days in the
// calendar dialog, resetting sections and applying.
class TestBundleFilterPanel : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<kit_test::HostWindow> window;
    std::shared_ptr<FakeBundleRepository> repo;
    std::unique_ptr<BundleController> bundles;
    std::unique_ptr<FilterController> filter;
    // Not owned here: it is created with the window as its parent and is deleted with it, so
    // cleanup() merely clears the pointer after resetting the window.
    BundleFilterPanel* panel = nullptr;

    FilterByPictureCount* count() const { return panel->countSection(); }
    FilterOnlyBroken* broken() const { return panel->brokenSection(); }
    FilterByModifiedDate* dates() const { return panel->dateSection(); }
    // Looked up through the panel at each call, so these helpers may be used only between init()
    // and cleanup(), while the panel exists.
    QLineEdit* fromLine() const { return count()->fromInput()->lineEdit(); }
    QLineEdit* toLine() const { return count()->toInput()->lineEdit(); }
    bool idle() const { return !bundles->infinitePagination().isLoading.get(); }
    // Has an entry to return from init() on, since building the BundleController already sends a
    // list request.
    GetBundlesParams lastRequest() const { return repo->listFilters.last(); }

    // Types any characters, not only those of a US keyboard, as key presses carrying text.
    static void type(QWidget* widget, const QString& text) {
        for (const QChar character : text) {
            // The key code is 0 and the character travels as the event's text, which lets a test
            // send digits that no Qt::Key stands for. The event goes straight to the given widget,
            // whichever one has the focus.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
            QApplication::sendEvent(widget, &release);
        }
    }
    static void click(QWidget* widget, QPoint at = {}) {
        // A null point stands for the centre of the widget. QPoint(0, 0) is null as well, so the
        // top left corner cannot be asked for through this helper.
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    }
    // Aims at the drawn box inside the check box widget, which need not lie at the widget's
    // centre.
    void tickBox() { click(broken()->checkBox(), broken()->checkBox()->boxRect().center()); }
    static CalendarRangeDialog* calendarDialog() {
        DialogRoute* top = kit_test::topDialog();
        // Null when no dialog is open and also when the topmost one shows something other than the
        // calendar, so callers can poll this without further checks.
        return top ? qobject_cast<CalendarRangeDialog*>(top->content()) : nullptr;
    }
    // Opens the calendar with the section's button and waits until it is up.
    CalendarRangeDialog* openCalendar() {
        click(dates()->selectButton());
        CalendarRangeDialog* dialog = nullptr;
        // The lambda stores the dialog while it tests for it, and the event loop runs between
        // attempts. After five seconds without a dialog the result is null, hence the
        // QVERIFY(dialog) after each call.
        if (!QTest::qWaitFor([&] { return (dialog = calendarDialog()) != nullptr; }, 5000))
            return nullptr;
        return dialog;
    }
    // Picks days the way the keyboard does: move the cursor there, press Enter.
    static void pickWithKeyboard(CalendarRangeDialog* dialog, QDate day) {
        // Setting the selected date moves the cursor and picks nothing; the Return key sent to the
        // day grid makes the pick. Two calls in a row therefore give a range.
        dialog->calendar()->setSelectedDate(day);
        QTest::keyClick(dialog->calendar()->dayGrid(), Qt::Key_Return);
    }
    bool dialogClosed() const { return AppDialogs::openDialogs().isEmpty(); }

private Q_SLOTS:
    void initTestCase() { kit_test::prepareApplication(); }
    // The order matters: the clock is fixed before the panel is made, because the date section
    // takes its first range from the time of its making, and the repository is installed before
    // the controller sends its first request. The language is set anew for each row, as
    // retranslates() works with others.
    void init() {
        Clock::setSource([] { return kNow; });
        Localization::instance().setLanguage(QStringLiteral("en"));
        ServiceRegistry::instance().reset();
        repo = FakeBundleRepository::install(ServiceRegistry::instance());
        bundles = std::make_unique<BundleController>(ServiceRegistry::instance());
        filter = std::make_unique<FilterController>();
        window = std::make_unique<kit_test::HostWindow>();
        panel = new BundleFilterPanel(*filter, *bundles, window.get());
        panel->setGeometry(0, 0, FilterMenu::openWidth, window->height());
        panel->show();
        QVERIFY(window->exposed());
        // With the first page loaded, listFilters holds one request, the baseline for tests that
        // expect no further one.
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    }
    void cleanup() {
        // Dialogs a failed test left open are finished first. The window then goes with its panel,
        // before the filter and bundle controllers that the panel was given by reference.
        for (DialogRoute* dialog : AppDialogs::openDialogs())
            dialog->finish();
        window.reset();
        panel = nullptr;
        filter.reset();
        bundles.reset();
        repo.reset();
        ServiceRegistry::instance().reset();
        Clock::reset();
    }

    void typingACountMarksTheSection() {
        QVERIFY(!count()->title()->isActive());
        fromLine()->setFocus();
        QTest::keyClicks(fromLine(), QStringLiteral("7"));
        QVERIFY(count()->title()->isActive());
        QVERIFY(count()->title()->resetButton()->isVisible());
        // The section and the filter share the text: what is typed can be read from the filter
        // controller without applying.
        QCOMPARE(filter->countFromController()->text(), QStringLiteral("7"));
        // Nothing is asked for until "apply".
        QCOMPARE(repo->listFilters.size(), 1);
    }

    // Unwanted characters are dropped one by one instead of the whole input being refused: "a1b"
    // leaves "1", and "123" keeps its first two digits. The last row holds Arabic-Indic digits,
    // which count as digits in Unicode but are not accepted here.
    void countInputsTakeTwoDigits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("two digits") << "42" << "42";
        QTest::newRow("a third digit") << "123" << "12";
        QTest::newRow("letters") << "a1b" << "1";
        QTest::newRow("signs and spaces") << "-5 +" << "5";
        QTest::newRow("other scripts' digits") << QStringLiteral("\u0663\u0664") << "";
    }
    void countInputsTakeTwoDigits() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // The same text goes into both inputs, so the digit rule is shown to hold for "from" and
        // "to" alike.
        for (QLineEdit* line : {fromLine(), toLine()}) {
            line->setFocus();
            type(line, typed);
            QCOMPARE(line->text(), kept);
        }
        QCOMPARE(filter->countFromController()->text(), kept);
        QCOMPARE(filter->countToController()->text(), kept);
    }

    // Confirming after a single pick gives a range of one day: start and end are equal, and both
    // labels show it with "to" between them.
    void singleDayShowsTwiceWithTo() {
        CalendarRangeDialog* dialog = openCalendar();
        QVERIFY(dialog);
        pickWithKeyboard(dialog, QDate(2024, 2, 14));
        click(dialog->okButton());
        QTRY_VERIFY_WITH_TIMEOUT(dialogClosed(), 5000);
        QCOMPARE(dates()->startLabel()->text(), QStringLiteral("14.02.2024"));
        QCOMPARE(dates()->endLabel()->text(), QStringLiteral("14.02.2024"));
        QVERIFY(dates()->toLabel()->isVisible());
        QCOMPARE(dates()->toLabel()->text(), translate("to"));
        QVERIFY(dates()->title()->isActive());
        QCOMPARE(filter->startDate, filter->endDate);
        // The picked day is stored as local midnight, without the 14:07 of the fixed clock.
        QCOMPARE(filter->startDate, std::optional<QDateTime>(QDateTime(QDate(2024, 2, 14), QTime(0, 0))));
    }

    void rangePickedBackwardsRunsForwards() {
        CalendarRangeDialog* dialog = openCalendar();
        QVERIFY(dialog);
        pickWithKeyboard(dialog, QDate(2024, 2, 20));
        // After the first pick the calendar waits for the other end of the range;
        // calendarSettings() relies on the same flag to tell whether a pick was taken.
        QVERIFY(dialog->calendar()->awaitsEnd());
        // Space picks as well as Enter.
        dialog->calendar()->setSelectedDate(QDate(2024, 2, 10));
        QTest::keyClick(dialog->calendar()->dayGrid(), Qt::Key_Space);
        // The days come back in calendar order, whichever was picked first: 20 and then 10
        // February give 10 to 20. The range check follows that order too, with the 15th inside and
        // the 21st outside.
        QCOMPARE(dialog->calendar()->pickedDays(), (QList<QDate>{QDate(2024, 2, 10), QDate(2024, 2, 20)}));
        QVERIFY(dialog->calendar()->isInRange(QDate(2024, 2, 15)));
        QVERIFY(!dialog->calendar()->isInRange(QDate(2024, 2, 21)));
        click(dialog->okButton());
        QTRY_VERIFY_WITH_TIMEOUT(dialogClosed(), 5000);
        QCOMPARE(dates()->startLabel()->text(), QStringLiteral("10.02.2024"));
        QCOMPARE(dates()->endLabel()->text(), QStringLiteral("20.02.2024"));
    }

    void calendarSettings() {
        CalendarRangeDialog* dialog = openCalendar();
        QVERIFY(dialog);
        RangeCalendarWidget* calendar = dialog->calendar();
        QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
        QCOMPARE(calendar->minimumDate(), QDate(1970, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2074, 1, 1));
        QCOMPARE(calendar->weekdayTextFormat(Qt::Sunday).fontWeight(), int(QFont::DemiBold));
        // Only Sunday's weight is given as a number; Monday is compared with Tuesday, so the test
        // does not depend on the style's normal font weight.
        QCOMPARE(calendar->weekdayTextFormat(Qt::Monday).fontWeight(), calendar->weekdayTextFormat(Qt::Tuesday).fontWeight());
        QVERIFY(calendar->dateTextFormat(QDate(2021, 1, 25)).fontUnderline());
        QCOMPARE(calendar->dateTextFormat(QDate(2021, 1, 25)).foreground().color(), QColor(Qt::red));
        // Days outside the selectable span are not taken.
        calendar->pick(QDate(1969, 12, 31));
        // The day before the minimum date must be ignored. Had it been taken as a first pick, the
        // calendar would now be waiting for the end of the range.
        QVERIFY(!calendar->awaitsEnd());
    }

    void cancelChangesNothingAndKeepsTheLastPick() {
        // Before any pick the calendar opens on the five days up to the section's making.
        CalendarRangeDialog* dialog = openCalendar();
        QVERIFY(dialog);
        // Five days back from 5 March 2024 is 29 February, as 2024 is a leap year.
        const QList<QDate> firstRange{QDate(2024, 2, 29), QDate(2024, 3, 5)};
        QCOMPARE(dialog->calendar()->pickedDays(), firstRange);
        // A first pick replaces the range shown on opening and leaves the dialog waiting for an
        // end; cancelling at this point must discard it.
        pickWithKeyboard(dialog, QDate(2024, 1, 3));
        click(dialog->cancelButton());
        QTRY_VERIFY_WITH_TIMEOUT(dialogClosed(), 5000);
        QVERIFY(!filter->startDate);
        QVERIFY(!filter->isDateFilterActive.get());
        QCOMPARE(dates()->startLabel()->text(), QString());
        QVERIFY(!dates()->toLabel()->isVisible());

        dialog = openCalendar();
        QVERIFY(dialog);
        // The second opening shows the initial range again, so the cancelled 3 January has not
        // been remembered as a starting point.
        QCOMPARE(dialog->calendar()->pickedDays(), firstRange);
        pickWithKeyboard(dialog, QDate(2024, 1, 3));
        pickWithKeyboard(dialog, QDate(2024, 1, 9));
        click(dialog->okButton());
        QTRY_VERIFY_WITH_TIMEOUT(dialogClosed(), 5000);

        // Escape leaves the range taken before in force, and the next opening starts from it.
        dialog = openCalendar();
        QVERIFY(dialog);
        QCOMPARE(dialog->calendar()->pickedDays(), (QList<QDate>{QDate(2024, 1, 3), QDate(2024, 1, 9)}));
        pickWithKeyboard(dialog, QDate(2024, 2, 1));
        QTest::keyClick(dialog->calendar()->dayGrid(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(dialogClosed(), 5000);
        QCOMPARE(filter->startDateText, std::optional<QString>(QStringLiteral("03.01.2024")));
        QCOMPARE(filter->endDateText, std::optional<QString>(QStringLiteral("09.01.2024")));
        // The pick of 1 February dropped by Escape has left no trace here either: the next opening
        // would again start from 3 to 9 January.
        QCOMPARE(dates()->nextInitialRange(), (QList<QDate>{QDate(2024, 1, 3), QDate(2024, 1, 9)}));
    }

    void clickOutsideClosesWithoutResult() {
        CalendarRangeDialog* dialog = openCalendar();
        QVERIFY(dialog);
        pickWithKeyboard(dialog, QDate(2024, 1, 3));
        // A click on the barrier around the dialog counts as cancelling, even though a day has
        // already been picked.
        kit_test::clickBarrier(kit_test::topDialog());
        QTRY_VERIFY_WITH_TIMEOUT(dialogClosed(), 5000);
        QVERIFY(!filter->startDate);
    }

    void tickAndUntickLeavesNoCondition() {
        tickBox();
        // The condition has two states, true and absent. Unticking goes back to absent and not to
        // false, which is why the request afterwards has no hasBroken value at all.
        QCOMPARE(filter->onlyBroken.get(), std::optional<bool>(true));
        QVERIFY(broken()->checkBox()->isChecked());
        QVERIFY(broken()->title()->isActive());
        tickBox();
        QCOMPARE(filter->onlyBroken.get(), std::nullopt);
        QVERIFY(!broken()->checkBox()->isChecked());
        click(panel->menu()->applyButton());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        QCOMPARE(lastRequest().hasBroken, std::nullopt);
    }

    // All three conditions are applied first and one section is then reset, so each request lists
    // the other two. "search=" appears since applying sends an empty search when there is none.
    void resetReloadsWithoutTheCondition_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("request");
        QTest::newRow("count") << "count" << "search= days=2024-02-29..2024-03-05 broken";
        QTest::newRow("broken") << "broken" << "search= days=2024-02-29..2024-03-05 count=3..9";
        QTest::newRow("dates") << "dates" << "search= count=3..9 broken";
    }
    void resetReloadsWithoutTheCondition() {
        QFETCH(QString, section);
        QFETCH(QString, request);
        QTest::keyClicks(fromLine(), QStringLiteral("3"));
        QTest::keyClicks(toLine(), QStringLiteral("9"));
        tickBox();
        CalendarRangeDialog* dialog = openCalendar();
        QVERIFY(dialog);
        // Confirming without picking accepts the range the calendar opened with, 29 February to 5
        // March; that is where the days in the expected requests come from.
        click(dialog->okButton());
        QTRY_VERIFY_WITH_TIMEOUT(dialogClosed(), 5000);
        click(panel->menu()->applyButton());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        // Taken after applying, so that the reset can be shown to cause exactly one request of its
        // own, without a click on "apply".
        const int requests = repo->listFilters.size();

        FilterTitleWidget* title = section == u"count"    ? count()->title()
                                   : section == u"broken" ? broken()->title()
                                                          : dates()->title();
        QVERIFY(title->resetButton()->isVisible());
        click(title->resetButton());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        QCOMPARE(repo->listFilters.size(), requests + 1);
        QVERIFY2(lastRequest() == parse(request), qPrintable(describe(lastRequest())));
        QVERIFY(!title->isActive());
        QVERIFY(!title->resetButton()->isVisible());
        // The title has been checked for every section; what remains is that the section's own
        // inputs are emptied along with the condition.
        if (section == u"count") {
            QCOMPARE(fromLine()->text(), QString());
            QCOMPARE(toLine()->text(), QString());
        } else if (section == u"broken") {
            QVERIFY(!broken()->checkBox()->isChecked());
        } else {
            QCOMPARE(dates()->startLabel()->text(), QString());
            QCOMPARE(dates()->endLabel()->text(), QString());
            QVERIFY(!dates()->toLabel()->isVisible());
        }
    }

    void applySendsWhatThePanelShows() {
        // The search is set on the bundle controller and not in the panel. It must still be in the
        // request after applying, merged with the panel's conditions.
        bundles->submitSearch(QStringLiteral("tree"));
        QTest::keyClicks(fromLine(), QStringLiteral("2"));
        QTest::keyClicks(toLine(), QStringLiteral("15"));
        tickBox();
        CalendarRangeDialog* dialog = openCalendar();
        QVERIFY(dialog);
        pickWithKeyboard(dialog, QDate(2024, 2, 1));
        pickWithKeyboard(dialog, QDate(2024, 2, 3));
        click(dialog->okButton());
        QTRY_VERIFY_WITH_TIMEOUT(dialogClosed(), 5000);
        QCOMPARE(dates()->startLabel()->text(), QStringLiteral("01.02.2024"));
        QCOMPARE(dates()->endLabel()->text(), QStringLiteral("03.02.2024"));
        click(panel->menu()->applyButton());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        QVERIFY2(lastRequest() == parse(QStringLiteral("search=tree days=2024-02-01..2024-02-03 count=2..15 broken")),
                 qPrintable(describe(lastRequest())));
        QVERIFY(filter->hasActiveFilters.get());
        // The panel stays as it was.
        QVERIFY(panel->isVisible());
        QCOMPARE(fromLine()->text(), QStringLiteral("2"));
    }

    void keyboardOnly() {
        fromLine()->setFocus();
        QTest::keyClicks(fromLine(), QStringLiteral("4"));
        // From here on keys go to whichever widget has the focus, so the tab order itself is under
        // test: from, to, check box, date button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), toLine());
        QTest::keyClicks(toLine(), QStringLiteral("8"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), broken()->checkBox());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(filter->onlyBroken.get(), std::optional<bool>(true));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dates()->selectButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        CalendarRangeDialog* dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = calendarDialog()) != nullptr, 5000);
        // Retried, because the dialog can be found before the focus has reached its day grid; the
        // arrow keys that follow depend on it.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), dialog->calendar()->dayGrid(), 5000);
        // The cursor starts on the end of the range shown; arrows move it a day or a week.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        // Left moves from 5 to 4 March, which is picked first. Up then goes back a week to 26
        // February, across the leap day, and the second pick puts the range in order as 26
        // February to 4 March.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog->calendar()->pickedDays(), (QList<QDate>{QDate(2024, 2, 26), QDate(2024, 3, 4)}));
        // Two steps lead from the day grid to the OK button, so a control added between them would
        // change this count.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->okButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(dialogClosed(), 5000);
        QCOMPARE(filter->startDateText, std::optional<QString>(QStringLiteral("26.02.2024")));

        // The focus is placed on the button directly; the tab order between the date button and
        // "apply" is not covered here.
        panel->menu()->applyButton()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        QVERIFY2(lastRequest() == parse(QStringLiteral("search= days=2024-02-26..2024-03-04 count=4..8 broken")),
                 qPrintable(describe(lastRequest())));
    }

    void retranslates() {
        QTest::keyClicks(fromLine(), QStringLiteral("3"));
        // Hands the range to the filter without the dialog. Together with the count typed above it
        // puts the sections in their active state, in which texts such as "to" are shown.
        filter->takePickedRange({QDate(2024, 2, 1), QDate(2024, 2, 3)});
        ZELMO_VERIFY_RETRANSLATED(panel, QStringLiteral("de"));
        // The button's text is the same in every language.
        QCOMPARE(dates()->selectButton()->labelWidget()->text(), QStringLiteral("Select the date"));
        // The dialog is opened after the panel's check and tested with a second language while it
        // is up, so its texts must follow a change made during its lifetime.
        CalendarRangeDialog* dialog = openCalendar();
        QVERIFY(dialog);
        ZELMO_VERIFY_RETRANSLATED(dialog, QStringLiteral("hr"));
    }
};

// These tests need real widgets, focus and windows, so unlike the controller's test they run with
// a full QApplication.
QTEST_MAIN(TestBundleFilterPanel)
#include "tst_bundle_filter_panel.moc"
