#include "models/modules/update/version_number.h"

#include <QTest>

// The ordering that decides whether an update is installed: only a published version that is
// really newer may win, whatever the lengths or the widths of the numbers.
class TestVersionNumber : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void comparesNumberByNumber_data() {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("published");
        QTest::addColumn<int>("order"); // sign of published <=> running
        QTest::newRow("equal") << "1.4.2" << "1.4.2" << 0;
        QTest::newRow("newer patch") << "1.4.1" << "1.4.2" << 1;
        QTest::newRow("older patch") << "1.4.2" << "1.4.1" << -1;
        QTest::newRow("older with a larger later part") << "2.0.0" << "1.9.9" << -1;
        QTest::newRow("newer with a smaller later part") << "1.9.9" << "2.0.0" << 1;
        QTest::newRow("two digits beat one") << "1.9.1" << "1.10.0" << 1;
        QTest::newRow("missing part counts as zero") << "1.2" << "1.2.0" << 0;
        QTest::newRow("longer and newer") << "1.2" << "1.2.0.1" << 1;
        QTest::newRow("shorter and older") << "1.2.0.1" << "1.2" << -1;
        QTest::newRow("shorter and newer") << "1.2.9" << "1.3" << 1;
        QTest::newRow("leading zeros") << "1.02.0" << "1.2" << 0;
        QTest::newRow("beyond 64 bits") << "1.99999999999999999999" << "1.100000000000000000000" << 1;
    }
    void comparesNumberByNumber() {
        QFETCH(QString, running);
        QFETCH(QString, published);
        QFETCH(int, order);
        const auto r = VersionNumber::parse(running);
        const auto p = VersionNumber::parse(published);
        QVERIFY(r && p);
        const auto result = *p <=> *r;
        QCOMPARE(result < 0 ? -1 : (result > 0 ? 1 : 0), order);
        QCOMPARE(*p > *r, order > 0);
        QCOMPARE(*p == *r, order == 0);
    }

    void refusesWhatIsNoVersion_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("word") << "latest";
        QTest::newRow("suffix") << "1.4.2-beta";
        QTest::newRow("empty part") << "1..2";
        QTest::newRow("trailing dot") << "1.4.";
        QTest::newRow("leading dot") << ".1";
        QTest::newRow("sign") << "+1.4";
        QTest::newRow("negative") << "1.-4";
        QTest::newRow("space") << "1.4 ";
        QTest::newRow("path") << "1/../2";
        QTest::newRow("non-ASCII digit") << QString::fromUtf8("1.\u0664"); // Arabic-Indic four
        QTest::newRow("too long") << QString(VersionNumber::maximumLength + 1, u'1');
    }
    void refusesWhatIsNoVersion() {
        QFETCH(QString, text);
        QVERIFY(!VersionNumber::parse(text));
    }

    void keepsTheTextItWasParsedFrom() {
        QCOMPARE(VersionNumber::parse(QStringLiteral("1.04.2"))->text(), QStringLiteral("1.04.2"));
    }
};

QTEST_GUILESS_MAIN(TestVersionNumber)
#include "tst_version_number.moc"
