#include "presentation/utils/unique_file_path.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
void touch(const QString& path) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}
} // namespace

class TestUniqueFilePath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void skipsWhatIsThere_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList{"other.zip"} << "b.zip"
                              << "b.zip";
        QTest::newRow("taken once") << QStringList{"b.zip"} << "b.zip"
                                    << "b (2).zip";
        QTest::newRow("taken with a gap") << QStringList{"b.zip", "b (2).zip", "b (4).zip"} << "b.zip"
                                          << "b (3).zip";
        QTest::newRow("two suffixes") << QStringList{"r.tar.gz"} << "r.tar.gz"
                                      << "r.tar (2).gz";
        QTest::newRow("a folder counts") << QStringList{"dir/"} << "dir"
                                         << "dir (2)";
        QTest::newRow("a dangling link counts") << QStringList{"link>"} << "link"
                                                << "link (2)";
    }
    void skipsWhatIsThere() {
        QFETCH(QStringList, existing);
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QDir dir(folder.path());
        for (const QString& entry : existing) {
            if (entry.endsWith(QLatin1Char('/')))
                QVERIFY(dir.mkdir(entry.chopped(1)));
            else if (entry.endsWith(QLatin1Char('>')))
                QVERIFY(QFile::link(dir.filePath(QStringLiteral("missing")), dir.filePath(entry.chopped(1))));
            else
                touch(dir.filePath(entry));
        }
        const QStringList before = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

        const QString path = UniqueFilePath::in(folder.path(), fileName);
        QCOMPARE(path, dir.filePath(expected));
        // Asking creates nothing.
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
    }
};

QTEST_GUILESS_MAIN(TestUniqueFilePath)
#include "tst_unique_file_path.moc"
