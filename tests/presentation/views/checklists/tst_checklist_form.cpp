/*
 * Checks ChecklistForm as a plain value, with no window and no server. A table puts the five
 * inputs of a form next to the error flags and the checklist expected from them; Qt Test calls
 * submit once for each row, which builds the form and compares the outcome. A separate case reads
 * the quantity message in two languages, so Localization is set up once before everything else.
 */
#include "core/memory_settings_store.h"
#include "presentation/localization/localization.h"
#include "presentation/views/checklists/checklist_form.h"

#include <QTest>

// addColumn and QFETCH need a type known to Qt's meta-type system, so this stands at global scope
// ahead of the class that uses it.
Q_DECLARE_METATYPE(std::optional<Checklist>)

// Which submits are accepted, which inputs are marked, and what is sent. Only the mode on show
// counts; the hidden inputs neither help nor hurt and are never sent.
class TestChecklistForm : public QObject {
    Q_OBJECT
private:
    MemorySettingsStore settings;

private Q_SLOTS:
    void initTestCase() {
        Localization::instance().init(&settings);
        Localization::instance().setLanguage(QStringLiteral("en"));
    }

    // Values are streamed by position, so each row has to follow the column order: five inputs,
    // three flags, then the expected checklist.
    void submit_data() {
        QTest::addColumn<bool>("isLost");
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("isUsed");
        QTest::addColumn<bool>("jobError");
        QTest::addColumn<bool>("quantityError");
        QTest::addColumn<bool>("serialError");
        QTest::addColumn<std::optional<Checklist>>("sent");
        // An empty optional means the submit is refused. In this table it goes with at least one
        // error flag, and a row with a checklist has all three flags false.
        const std::optional<Checklist> none;
        const QString job = QStringLiteral("A-100");

        // The allowed range is 1 to 100, so the rows sit on both sides of each end: 0 and 101 are
        // refused, 1 and 100 pass.
        QTest::newRow("quantity 0") << false << job << "0" << "" << false << false << true << false << none;
        QTest::newRow("quantity 1") << false << job << "1" << "" << false << false << false << false
                                    << std::optional(Checklist::forJob(job, 1, false));
        QTest::newRow("quantity 100, used") << false << job << "100" << "" << true << false << false << false
                                            << std::optional(Checklist::forJob(job, 100, true));
        QTest::newRow("quantity 101") << false << job << "101" << "" << false << false << true << false << none;
        QTest::newRow("quantity not a number") << false << job << "x" << "" << false << false << true << false << none;
        QTest::newRow("quantity empty") << false << job << "" << "" << false << false << true << false << none;
        QTest::newRow("quantity negative") << false << job << "-5" << "" << false << false << true << false << none;
        QTest::newRow("job 2 characters") << false << "AB" << "5" << "" << false << true << false << false << none;
        QTest::newRow("job 3 characters") << false << "ABC" << "5" << "" << false << false << false << false
                                          << std::optional(Checklist::forJob(QStringLiteral("ABC"), 5, false));
        // Six characters as typed, but only the two left after trimming count, one short of the
        // three a job needs.
        QTest::newRow("job of blanks") << false << "  AB  " << "5" << "" << false << true << false << false << none;
        QTest::newRow("blanks around the job are not sent")
            << false << " A-7 " << " 7 " << "" << false << false << false << false
            << std::optional(Checklist::forJob(QStringLiteral("A-7"), 7, false));
        QTest::newRow("both job inputs wrong") << false << "A" << "0" << "" << false << true << true << false << none;
        // A serial number typed before switching back does not stand in for a job number.
        QTest::newRow("hidden serial number does not accept a job")
            << false << "AB" << "5" << "SN-12345" << false << true << false << false << none;
        QTest::newRow("hidden serial number is not sent with a job")
            << false << job << "5" << "SN-12345" << false << false << false << false
            << std::optional(Checklist::forJob(job, 5, false));
        QTest::newRow("lost: serial 2 characters") << true << "" << "" << "S1" << false << false << false << true << none;
        QTest::newRow("lost: serial 3 characters")
            << true << "" << "" << "S12" << false << false << false << false
            << std::optional(Checklist::forSerialNumber(QStringLiteral("S12")));
        // In job mode A is too short and x is no number, so both would be marked; here neither
        // flag may be set.
        QTest::newRow("lost: hidden job inputs neither block nor go along")
            << true << "A" << "x" << "SN-1" << false << false << false << false
            << std::optional(Checklist::forSerialNumber(QStringLiteral("SN-1")));
        QTest::newRow("lost: valid hidden job inputs are not sent, used stays null")
            << true << job << "5" << "SN-1" << true << false << false << false
            << std::optional(Checklist::forSerialNumber(QStringLiteral("SN-1")));
    }
    void submit() {
        QFETCH(bool, isLost);
        QFETCH(QString, job);
        QFETCH(QString, quantity);
        QFETCH(QString, serial);
        QFETCH(bool, isUsed);
        QFETCH(bool, jobError);
        QFETCH(bool, quantityError);
        QFETCH(bool, serialError);
        QFETCH(std::optional<Checklist>, sent);
        const ChecklistForm form{isLost, job, quantity, serial, isUsed};
        const ChecklistForm::Outcome outcome = form.submit();
        QCOMPARE(outcome.jobError, jobError);
        QCOMPARE(outcome.quantityError, quantityError);
        QCOMPARE(outcome.serialError, serialError);
        // QCOMPARE leaves the function when it fails, so past this line both sides agree on having
        // a checklist and the dereference below has a value.
        QCOMPARE(outcome.checklist.has_value(), sent.has_value());
        if (sent) {
            QVERIFY2(*outcome.checklist == *sent, qPrintable(outcome.checklist->toString()));
            // Looks at the fields themselves, apart from operator==: lost mode leaves the job
            // fields null, job mode leaves the serial number null and sets used even when it is
            // false.
            if (isLost)
                QVERIFY(!outcome.checklist->jobNumber && !outcome.checklist->count && !outcome.checklist->used);
            else
                QVERIFY(!outcome.checklist->serialNumber && outcome.checklist->used.has_value());
        }
    }

    // The same static call gives the new wording after the switch, so the text is looked up at
    // each call and not kept from the first one.
    void quantityMessageFollowsTheLanguage() {
        QCOMPARE(ChecklistForm::quantityMessage(), QStringLiteral("0 < Quantity ≤ 100"));
        Localization::instance().setLanguage(QStringLiteral("de"));
        QCOMPARE(ChecklistForm::quantityMessage(), QStringLiteral("0 < Menge ≤ 100"));
        Localization::instance().setLanguage(QStringLiteral("en"));
    }
};

// Runs on a QCoreApplication, so the form has to work without widgets.
QTEST_GUILESS_MAIN(TestChecklistForm)
#include "tst_checklist_form.moc"
