#include "data/core/record_store/hive_boxes.h"
#include "data/modules/auth/local/auth_local_data_source.h"
#include "support/await_task.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>

using test_support::awaitTask;

namespace {

const char* const writerFlag = "--session-writer";
// Longer than one save (two flushes to disk) takes here.
const int maxKillDelayUs = 30000;

QString tokenFor(int number) {
    return QStringLiteral("token-%1").arg(number);
}

// The child: saves sessions 1, 2, 3, … and prints each number once its save returned,
// until it is killed.
int runSessionWriter(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    HiveBoxes::init(QString::fromLocal8Bit(argv[2]));
    AuthLocalDataSource source;
    for (int number = 1; number < 1000000; ++number) {
        awaitTask(source.saveSession(SessionHiveDto{tokenFor(number)}));
        std::printf("%d\n", number);
        std::fflush(stdout);
    }
    return 0;
}

// The highest number on a complete line of the child's output.
int lastAcknowledged(const QByteArray& output) {
    int last = 0;
    const QList<QByteArray> lines = output.left(output.lastIndexOf('\n')).split('\n');
    for (const QByteArray& line : lines)
        last = std::max(last, line.trimmed().toInt());
    return last;
}

} // namespace

class TestCrashLoop : public QObject {
    Q_OBJECT

private slots:
    // A process killed at an arbitrary point of its saves leaves a box that opens with the
    // last session it acknowledged, or with the one it was writing.
    void killedWriterLeavesTheLastAcknowledgedSession() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const int rounds = 25;
        for (int round = 0; round < rounds; ++round) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {QString::fromLatin1(writerFlag), dir.path()});
            QVERIFY(child.waitForStarted(10000));

            const int killAfter = QRandomGenerator::global()->bounded(1, 40);
            QByteArray output;
            int seenBeforeKill = 0;
            const QDeadlineTimer deadline(30000);
            while (seenBeforeKill < killAfter && child.waitForReadyRead(int(deadline.remainingTime()))) {
                output += child.readAllStandardOutput();
                seenBeforeKill = lastAcknowledged(output);
            }
            // An acknowledgement comes at the end of a save, so killing at once would nearly
            // always hit the start of the next one; a random pause spreads the kill points over
            // the whole save. The pause synchronises nothing.
            QThread::usleep(QRandomGenerator::global()->bounded(maxKillDelayUs));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            QVERIFY2(seenBeforeKill >= killAfter,
                     qPrintable(QStringLiteral("round %1: the writer stalled").arg(round)));
            output += child.readAllStandardOutput();
            const int printed = lastAcknowledged(output);

            HiveBoxes::init(dir.path());
            const auto stored = awaitTask(AuthLocalDataSource().getSession());
            QVERIFY2(stored, qPrintable(QStringLiteral("round %1: no session after the kill").arg(round)));
            const int number = stored->accessToken.mid(QStringLiteral("token-").size()).toInt();
            QVERIFY2(number >= seenBeforeKill && number <= printed + 1,
                     qPrintable(QStringLiteral("round %1: found %2, acknowledged %3..%4")
                                    .arg(round)
                                    .arg(number)
                                    .arg(seenBeforeKill)
                                    .arg(printed)));
            HiveBoxes::close();
        }
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], writerFlag) == 0)
        return runSessionWriter(argc, argv);
    QCoreApplication app(argc, argv);
    TestCrashLoop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash_loop.moc"
