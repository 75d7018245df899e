#include "core/api_failure.h"
#include "core/local_failure.h"
#include "core/log_sink.h"
#include "core/logging.h"
#include "core/rotating_log_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

namespace {
constexpr QFileDevice::Permissions kGroupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                   QFileDevice::WriteOther | QFileDevice::ExeOther;

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The log file: owner-only, rotated by size, fed from any thread without making it wait, and
// holding what the categories let through (warnings by default, everything when verbose).
class TestLogSink : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString logPath() const { return dir.filePath(QStringLiteral("logs/zelmo.log")); }

private Q_SLOTS:
    void init() { QVERIFY(dir.isValid()); }
    void cleanup() {
        LogSink::uninstall();
        QLoggingCategory::setFilterRules(QString());
        QDir(dir.filePath(QStringLiteral("logs"))).removeRecursively();
    }

    void theFileRotatesAtItsLimitAndKeepsAFewOlderOnes() {
        RotatingLogFile file(logPath(), 100, 2);
        for (int i = 0; i < 12; ++i)
            QVERIFY(file.append(QByteArray(24, char('a' + i)) + '\n')); // 25 bytes a line
        // Four lines a file; twelve lines make three files, the oldest of them gone by the time a
        // fourth would be needed.
        for (const QString& path : {file.path(), file.olderPath(1), file.olderPath(2)}) {
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
            QVERIFY(QFileInfo(path).size() <= 100);
        }
        QVERIFY(!QFileInfo::exists(file.olderPath(3)));
        QVERIFY(contentsOf(file.path()).startsWith(QByteArray(24, 'i')));
        QVERIFY(contentsOf(file.path()).endsWith(QByteArray(24, 'l') + '\n'));
        QVERIFY(contentsOf(file.olderPath(2)).startsWith(QByteArray(24, 'a')));

        file.append(QByteArray(24, 'm') + '\n');
        QVERIFY(contentsOf(file.olderPath(2)).startsWith(QByteArray(24, 'e')));
        QVERIFY(!QFileInfo::exists(file.olderPath(3)));
    }

    void theFileAndItsFolderAreTheOwnersOnly() {
        // A file left readable by an earlier run is narrowed too.
        QVERIFY(QDir().mkpath(QFileInfo(logPath()).absolutePath()));
        {
            QFile old(logPath());
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.setPermissions(old.permissions() | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        }
        RotatingLogFile file(logPath(), 60, 1);
        file.append("first line of a run\n");
        QCOMPARE(QFileInfo(logPath()).permissions() & kGroupOrOther, QFileDevice::Permissions());
        file.append("second line, past the limit now\n");
        QCOMPARE(QFileInfo(file.olderPath(1)).permissions() & kGroupOrOther, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(logPath()).permissions() & kGroupOrOther, QFileDevice::Permissions());

        RotatingLogFile fresh(dir.filePath(QStringLiteral("new/logs/zelmo.log")), 60, 1);
        fresh.append("x\n");
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("new/logs"))).permissions() & kGroupOrOther,
                 QFileDevice::Permissions());
    }

    void warningsReachTheFileByDefaultAndEverythingWhenVerbose() {
        LogSink::install({.filePath = logPath()});
        QCOMPARE(LogSink::filePath(), logPath());
        LogSink::mark(QStringLiteral("run one"));
        qCWarning(lcApp) << "a warning";
        qCInfo(lcApp) << "an info";
        qCDebug(lcNetwork) << "a request line";
        // Messages from other threads arrive too, whole.
        std::thread other([] {
            for (int i = 0; i < 200; ++i)
                qCWarning(lcStore) << "from the other thread" << i;
        });
        other.join();
        LogSink::flush();
        const QByteArray quiet = contentsOf(logPath());
        QVERIFY(quiet.contains("---- run one ----"));
        QVERIFY(quiet.contains(" W zelmo.app: a warning\n"));
        QVERIFY(!quiet.contains("an info"));
        QVERIFY(!quiet.contains("a request line"));
        QCOMPARE(quiet.count("from the other thread"), 200);
        QVERIFY(quiet.contains("zelmo.store: from the other thread 199\n"));

        LogSink::install({.filePath = logPath(), .verbose = true});
        qCDebug(lcNetwork) << "a request line";
        LogSink::flush();
        QVERIFY(contentsOf(logPath()).contains(" D zelmo.network: a request line\n"));

        // After uninstalling nothing more is written.
        LogSink::uninstall();
        QVERIFY(LogSink::filePath().isEmpty());
        QTest::ignoreMessage(QtWarningMsg, "after");
        qCWarning(lcApp) << "after";
        QVERIFY(!contentsOf(logPath()).contains("after"));
    }

    // An unexpected failure is one warning line; its record (banner, error, stack) is there only
    // when asked for. An expected one is a single debug line without a stack trace.
    void failuresWriteOneLineAndTheirRecordOnlyWhenVerbose() {
        LogSink::install({.filePath = logPath()});
        ApiFailure(Json{{"reason", "x"}}, 500, QStringLiteral("m"), QStringLiteral("apiError_x"));
        LocalFailure(QStringLiteral("the reply was no JSON\nsecond line"));
        ApiFailure(Json(), 404, QString(), QString(), StackTrace::current(), FailureLevel::expected);
        LogSink::flush();
        QByteArray text = contentsOf(logPath());
        QVERIFY(text.contains(" W zelmo.failure: Api Failure: status 500, key apiError_x\n"));
        QVERIFY(text.contains(" W zelmo.failure: Local Failure: the reply was no JSON …\n"));
        QCOMPARE(text.count("zelmo.failure"), 2);
        QVERIFY(!text.contains("~~~"));
        QVERIFY(!text.contains("#0 "));

        LogSink::install({.filePath = logPath(), .verbose = true});
        ApiFailure(Json{{"reason", "y"}}, 500, QStringLiteral("m"), QStringLiteral("apiError_y"));
        ApiFailure(Json(), 404, QString(), QString(), StackTrace::current(), FailureLevel::expected);
        LogSink::flush();
        text = contentsOf(logPath());
        QVERIFY(text.contains(" D zelmo.failure: ~~~"));
        QVERIFY(text.contains(" D zelmo.failure: {\"reason\":\"y\"}\n"));
        QVERIFY(text.contains(" D zelmo.failure: #0 "));
        QVERIFY(text.contains(" D zelmo.failure: Api Failure (expected): status 404, key \n"));
        // The expected one brought no stack trace: every "#0" belongs to the unexpected failure.
        QCOMPARE(text.count("zelmo.failure: #0 "), 1);
    }
};

QTEST_GUILESS_MAIN(TestLogSink)
#include "tst_log_sink.moc"
