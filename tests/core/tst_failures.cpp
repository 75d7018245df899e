#include "core/api_failure.h"
#include "core/local_failure.h"
#include "core/result.h"

#include <QTest>

class TestFailures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chunks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const QString long800(800, u'a');
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("short") << QStringLiteral("boom") << QStringList{QStringLiteral("boom")};
        QTest::newRow("exactly 800") << long800 << QStringList{long800};
        QTest::newRow("801 splits") << long800 + u'b' << QStringList{long800, QStringLiteral("b")};
        QTest::newRow("line breaks end chunks, empty lines vanish")
            << QStringLiteral("one\n\n\ntwo\r\nthree\n") << QStringList{"one", "two", "three"};
        QTest::newRow("long line then short")
            << QString(1700, u'x') + QStringLiteral("\nend")
            << QStringList{QString(800, u'x'), QString(800, u'x'), QString(100, u'x'), "end"};
    }
    void chunks() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(diagnosticChunks(text), expected);
    }

    // One warning line, then the record at debug level (on here: the test keeps Qt's defaults).
    void constructingAFailureWritesTheRecord() {
        const QString banner = QString(30, u'~') + QStringLiteral("\n\nApi Failure\n\n") + QString(30, u'~');
        QTest::ignoreMessage(QtWarningMsg, "Api Failure: status 500, key k");
        QTest::ignoreMessage(QtDebugMsg, banner.toUtf8().constData());
        QTest::ignoreMessage(QtDebugMsg, "{\"reason\":\"x\"}");
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^#\\d")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Local Failure")));
        ApiFailure failure(Json{{"reason", "x"}}, 500, QStringLiteral("m"), QStringLiteral("k"), StackTrace::current());
        Q_UNUSED(failure);
    }

    void equalityAndTextForms() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^$"))); // no empty entries, ever
        const StackTrace here = StackTrace::current();
        const ApiFailure a(Json(), 404, QStringLiteral("m"), QStringLiteral("apiError_x"), here);
        const ApiFailure same(Json(), 404, QStringLiteral("m"), QStringLiteral("apiError_x"), here);
        const ApiFailure otherKey(Json(), 404, QStringLiteral("m"), QStringLiteral("other"), here);
        const LocalFailure local(QStringLiteral("m"), here);
        QVERIFY(a == same);
        QVERIFY(!(a == otherKey));
        QVERIFY(!(a == local));
        QVERIFY(!(local == a));
        QVERIFY(local == LocalFailure(QStringLiteral("m"), here));
        QVERIFY(a.toString().startsWith(
            QStringLiteral("ApiFailure(error: null, errorCode: 404, message: m, messageKey: apiError_x, stackTrace: ")));
        QVERIFY(local.toString().startsWith(QStringLiteral("LocalFailure(error: m, stackTrace: ")));
    }

    void resultFoldsAndMaps() {
        const Result<int> value(3);
        const Result<int> failed(std::make_shared<LocalFailure>(QStringLiteral("no")));
        QCOMPARE(value.fold([](const FailurePtr&) { return -1; }, [](int v) { return v * 2; }), 6);
        QCOMPARE(failed.fold([](const FailurePtr& f) { return f->toString().left(12); },
                             [](int) { return QString(); }),
                 QStringLiteral("LocalFailure"));
        const Result<QString> mapped = value.map([](int v) { return QString::number(v); });
        QCOMPARE(mapped.value(), QStringLiteral("3"));
        QVERIFY(failed.map([](int v) { return v; }).isFailure());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Result<int>{FailurePtr{}});
    }
};

QTEST_GUILESS_MAIN(TestFailures)
#include "tst_failures.moc"
