#include "core/leftover_sweeper.h"
#include "core/part_file_register.h"
#include "core/private_temp_folder.h"
#include "core/process_liveness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {
// The id of a process that has ended (and been reaped).
qint64 deadPid() {
    QProcess process;
    process.start(QStringLiteral("true"), QStringList{});
    if (!process.waitForStarted(5000))
        return -1;
    const qint64 pid = process.processId();
    process.waitForFinished(5000);
    return ProcessLiveness::isRunning(pid) ? -1 : pid;
}

bool writeFile(const QString& path, const QByteArray& content = QByteArrayLiteral("x")) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

qint64 parentPid() {
#ifdef Q_OS_WIN
    return 0;
#else
    return ::getppid();
#endif
}

QStringList namesIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}
} // namespace

// What the start-up sweep removes after a killed run, and everything it must leave alone.
class TestLeftoverSweeper : public QObject {
    Q_OBJECT
private:
    qint64 dead = -1;

private Q_SLOTS:
    void initTestCase() {
#ifdef Q_OS_WIN
        QSKIP("the fixtures use POSIX processes and links");
#endif
        dead = deadPid();
        QVERIFY(dead > 0);
        QVERIFY(ProcessLiveness::isRunning(ProcessLiveness::currentPid()));
    }

    void privateFolderNamesCarryTheirOwner_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("owner"); // 0: not one of ours
        QTest::newRow("ours") << QStringLiteral("zelmo-4242-aB3dE9") << qint64(4242);
        QTest::newRow("other program") << QStringLiteral("other-4242-aB3dE9") << qint64(0);
        QTest::newRow("named folder") << QStringLiteral("zelmo-checklists-aB3dE9") << qint64(0);
        QTest::newRow("short suffix") << QStringLiteral("zelmo-4242-aB3dE") << qint64(0);
        QTest::newRow("suffix with a dot") << QStringLiteral("zelmo-4242-aB.dE9") << qint64(0);
        QTest::newRow("leading zero") << QStringLiteral("zelmo-04242-aB3dE9") << qint64(0);
        QTest::newRow("trailing text") << QStringLiteral("zelmo-4242-aB3dE9.old") << qint64(0);
    }
    void privateFolderNamesCarryTheirOwner() {
        QFETCH(QString, name);
        QFETCH(qint64, owner);
        QCOMPARE(PrivateTempFolder::ownerOf(name).value_or(0), owner);
    }

    void templateMakesFoldersOfThisProcess() {
        QTemporaryDir folder(PrivateTempFolder::pathTemplate());
        QVERIFY(folder.isValid());
        QCOMPARE(PrivateTempFolder::ownerOf(QFileInfo(folder.path()).fileName()),
                 std::optional<qint64>(ProcessLiveness::currentPid()));
    }

    void onlyFoldersOfEndedProcessesGo() {
        QTemporaryDir root;
        QTemporaryDir outside;
        const QString deadFolder = root.filePath(QStringLiteral("zelmo-%1-aB3dE9").arg(dead));
        QVERIFY(writeFile(deadFolder + QStringLiteral("/inner/picture.jpg")));
        const QString ownFolder = QStringLiteral("zelmo-%1-aB3dE9").arg(ProcessLiveness::currentPid());
        QVERIFY(QDir(root.path()).mkpath(ownFolder));
        // The parent (the test runner) is alive.
        const QString liveFolder = QStringLiteral("zelmo-%1-Zz9Yy8").arg(qint64(parentPid()));
        QVERIFY(QDir(root.path()).mkpath(liveFolder));
        const QString foreign = QStringLiteral("zelmo-checklists-aB3dE9");
        QVERIFY(QDir(root.path()).mkpath(foreign));
        QVERIFY(writeFile(root.filePath(QStringLiteral("zelmo-%1-fILe01").arg(dead)))); // a file, no folder
        // A link with our name leads elsewhere: neither it nor what it points at is touched.
        QVERIFY(writeFile(outside.filePath(QStringLiteral("keep.txt"))));
        const QString link = QStringLiteral("zelmo-%1-LiNk01").arg(dead);
        QVERIFY(QFile::link(outside.path(), root.filePath(link)));

        const QStringList removed = LeftoverSweeper::sweepTempFolders(root.path());

        QCOMPARE(removed, QStringList{deadFolder});
        QStringList expected{ownFolder, liveFolder, foreign, QStringLiteral("zelmo-%1-fILe01").arg(dead), link};
        expected.sort();
        QCOMPARE(namesIn(root.path()), expected);
        QVERIFY(QFile::exists(outside.filePath(QStringLiteral("keep.txt"))));
    }

    void interruptedSavesAndStaleLocksGo() {
        QTemporaryDir folder;
        const QString real = QStringLiteral("ZelmoDesktop.conf");
        QVERIFY(writeFile(folder.filePath(real)));
        QVERIFY(writeFile(folder.filePath(real + QStringLiteral(".Ab12Cd"))));          // a save cut short
        QVERIFY(writeFile(folder.filePath(real + QStringLiteral(".Ab12C"))));           // not QSaveFile's
        QVERIFY(writeFile(folder.filePath(QStringLiteral("ZelmoDesktopXconf.Ab12Cd")))); // the dot is literal
        QVERIFY(writeFile(folder.filePath(QStringLiteral("other.conf.Ab12Cd"))));
        // A lock whose owner has ended, as QLockFile writes it.
        const QByteArray stale = QByteArray::number(dead) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
                                 QSysInfo::machineHostName().toUtf8() + '\n';
        QVERIFY(writeFile(folder.filePath(real + QStringLiteral(".lock")), stale));
        const LeftoverSweeper::WorkFiles place{
            folder.path(), QRegularExpression(QStringLiteral("ZelmoDesktop\\.conf\\.[A-Za-z0-9]{6}")),
            real + QStringLiteral(".lock")};

        QStringList removed = LeftoverSweeper::sweepWorkFiles(place);
        removed.sort();

        QCOMPARE(removed, (QStringList{folder.filePath(real + QStringLiteral(".Ab12Cd")),
                                       folder.filePath(real + QStringLiteral(".lock"))}));
        QCOMPARE(namesIn(folder.path()), (QStringList{real, real + QStringLiteral(".Ab12C"),
                                                      QStringLiteral("ZelmoDesktopXconf.Ab12Cd"),
                                                      QStringLiteral("other.conf.Ab12Cd")}));
    }

    void aLockStillHeldStays() {
        QTemporaryDir folder;
        QLockFile held(folder.filePath(QStringLiteral("settings.conf.lock")));
        QVERIFY(held.tryLock(0));
        const LeftoverSweeper::WorkFiles place{folder.path(), QRegularExpression(QStringLiteral("never")),
                                               QStringLiteral("settings.conf.lock")};
        QVERIFY(LeftoverSweeper::sweepWorkFiles(place).isEmpty());
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("settings.conf.lock"))));
    }

    void workFilesNotedByEndedProcessesGo() {
        QTemporaryDir notes;
        QTemporaryDir downloads;
        const auto noteOf = [&](const QString& id, const QByteArray& content) {
            return writeFile(notes.filePath(id + QStringLiteral(".note")), content);
        };
        const QString part = downloads.filePath(QStringLiteral(".zip-0badf00d.part"));
        QVERIFY(writeFile(part));
        QVERIFY(noteOf(QStringLiteral("%1-00000001").arg(dead), QFile::encodeName(part) + '\n'));
        // A note that names the user's own file is not obeyed.
        const QString usersFile = downloads.filePath(QStringLiteral("holiday.zip"));
        QVERIFY(writeFile(usersFile));
        QVERIFY(noteOf(QStringLiteral("%1-00000002").arg(dead), QFile::encodeName(usersFile) + '\n'));
        // A note cut short by the kill names nothing.
        const QString cutPart = downloads.filePath(QStringLiteral(".zip-cafe0001.part"));
        QVERIFY(writeFile(cutPart));
        QVERIFY(noteOf(QStringLiteral("%1-00000003").arg(dead), QFile::encodeName(cutPart)));
        // A link under a work file's name is not followed nor removed.
        const QString linked = downloads.filePath(QStringLiteral(".zip-1111aaaa.part"));
        QVERIFY(QFile::link(usersFile, linked));
        QVERIFY(noteOf(QStringLiteral("%1-00000004").arg(dead), QFile::encodeName(linked) + '\n'));
        // The work file of this process, which runs, stays noted.
        const PartFileRegister live(notes.path());
        const QString livePart = downloads.filePath(QStringLiteral(".zip-2222bbbb.part"));
        const QString liveNote = live.note(livePart);
        QVERIFY(!liveNote.isEmpty());
        QVERIFY(writeFile(livePart));

        const QStringList removed = live.sweep();

        QCOMPARE(removed, QStringList{part});
        QStringList expected{QStringLiteral(".zip-cafe0001.part"), QStringLiteral(".zip-1111aaaa.part"),
                             QStringLiteral(".zip-2222bbbb.part"), QStringLiteral("holiday.zip")};
        expected.sort();
        QCOMPARE(namesIn(downloads.path()), expected);
        QCOMPARE(namesIn(notes.path()), QStringList{liveNote + QStringLiteral(".note")});

        live.drop(liveNote);
        QVERIFY(namesIn(notes.path()).isEmpty());
    }

    void onlyWorkFileNamesAreNoted_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("noted");
        QTest::newRow("zip work file") << QStringLiteral(".zip-0badf00d.part") << true;
        QTest::newRow("pdf work file") << QStringLiteral(".report.pdf.part") << true;
        QTest::newRow("visible") << QStringLiteral("report.part") << false;
        QTest::newRow("finished") << QStringLiteral(".report.pdf") << false;
        QTest::newRow("bare") << QStringLiteral(".part") << false;
    }
    void onlyWorkFileNamesAreNoted() {
        QFETCH(QString, name);
        QFETCH(bool, noted);
        QTemporaryDir notes;
        const PartFileRegister register_(notes.path());
        QCOMPARE(!register_.note(notes.filePath(name)).isEmpty(), noted);
    }
};

QTEST_GUILESS_MAIN(TestLeftoverSweeper)
#include "tst_leftover_sweeper.moc"
