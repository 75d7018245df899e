#include "presentation/utils/unique_names.h"

#include <QTest>

class TestUniqueNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numberGoesBeforeTheLastSuffix_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("extension") << "a.jpg"
                                   << "a (3).jpg";
        QTest::newRow("two suffixes") << "a.tar.gz"
                                      << "a.tar (3).gz";
        QTest::newRow("no suffix") << "a"
                                   << "a (3)";
        QTest::newRow("leading dot only") << ".profile"
                                          << ".profile (3)";
    }
    void numberGoesBeforeTheLastSuffix() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(UniqueNames::numbered(name, 3), expected);
    }

    void namesAreUniqueIgnoringCase() {
        UniqueNames names;
        const QStringList given{"a.jpg",
                                "A.JPG",
                                "a.jpg",
                                "a (2).jpg",
                                "b.png",
                                QString::fromUtf8("Ä.png"),
                                QString::fromUtf8("ä.png")};
        QStringList taken;
        for (const QString& name : given)
            taken << names.take(name);
        QCOMPARE(taken, (QStringList{"a.jpg", "A (2).JPG", "a (3).jpg", "a (2) (2).jpg", "b.png",
                                     QString::fromUtf8("Ä.png"), QString::fromUtf8("ä (2).png")}));
        QVERIFY(names.isTaken(QStringLiteral("A (3).JPG")));
        QVERIFY(!names.isTaken(QStringLiteral("a (4).jpg")));
    }
};

QTEST_GUILESS_MAIN(TestUniqueNames)
#include "tst_unique_names.moc"
