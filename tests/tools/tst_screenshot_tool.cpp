// The screenshot tool's command line, run as the program a developer starts.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runTool(const QStringList& arguments, const QString& workingFolder) {
    QProcess tool;
    tool.setWorkingDirectory(workingFolder);
    tool.start(QStringLiteral(ZELMO_SCREENSHOT_BINARY), arguments);
    Run run;
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        tool.waitForFinished(5000);
        return run;
    }
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}
} // namespace

class TestScreenshotTool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpNamesEveryOption_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("long") << "--help";
        QTest::newRow("short") << "-h";
    }
    void helpNamesEveryOption() {
        QFETCH(QString, option);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const Run run = runTool({option}, work.path());
        QCOMPARE(run.exitCode, 0);
        for (const char* word : {"OUT", "--lang", "--only", "--list", "--help"})
            QVERIFY2(run.out.contains(QLatin1String(word)), qPrintable(run.out));
        // Nothing was rendered or created.
        QVERIFY(QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void aWrongCommandLineIsRefusedAndWritesNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option before the folder") << QStringList{"--bogus", "out"} << "bogus";
        QTest::newRow("unknown option after the folder") << QStringList{"out", "--langs", "de"} << "langs";
        QTest::newRow("option taken for the folder") << QStringList{"--lang"} << "lang";
        QTest::newRow("no folder") << QStringList{"--lang", "de"} << "no output folder";
        QTest::newRow("two folders") << QStringList{"out", "other"} << "one output folder";
        QTest::newRow("unknown language") << QStringList{"out", "--lang", "en,fr"} << "unknown language: fr";
        QTest::newRow("unknown scene") << QStringList{"out", "--only", "no_such_scene"} << "no_such_scene";
    }
    void aWrongCommandLineIsRefusedAndWritesNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const Run run = runTool(arguments, work.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY2(run.err.contains(QLatin1String("Usage:")), qPrintable(run.err));
        QVERIFY2(QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty(),
                 qPrintable(QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(u',')));
    }

    void aGoodCommandLineRendersWhatItNames() {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const Run list = runTool({QStringLiteral("--list")}, work.path());
        QCOMPARE(list.exitCode, 0);
        const QStringList scenes = list.out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(scenes.contains(QStringLiteral("sign_in_login")));

        const Run run = runTool({QStringLiteral("--only"), QStringLiteral("sign_in_login"), QStringLiteral("out"),
                                 QStringLiteral("--lang"), QStringLiteral("de,hr")},
                                work.path());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QDir out(QDir(work.path()).filePath(QStringLiteral("out")));
        QCOMPARE(out.entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("sign_in_login_de.png"), QStringLiteral("sign_in_login_hr.png")}));
        QVERIFY(QFileInfo(out.filePath(QStringLiteral("sign_in_login_de.png"))).size() > 1000);
    }
};

QTEST_GUILESS_MAIN(TestScreenshotTool)
#include "tst_screenshot_tool.moc"
