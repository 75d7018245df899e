// Stores the same files with `zip -0 -q` and with StoredZipWriter, best of a few rounds each, and
// prints both times and our throughput as a share of zip's (above 1: faster than zip).
//
//     zelmo-zip-benchmark [files (200)] [megabytes per file (1)] [rounds (3)]

#include "presentation/utils/stored_zip_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <limits>

namespace {
// Both streams buffer their text: a plain "\n" stays in memory until Qt::endl flushes it, which is
// why every message ends with one.
QTextStream out(stdout);
QTextStream err(stderr);

// Appends bare file names, in the order both sides later archive them. On failure it returns false
// and may leave some files and names behind.
bool makeFiles(const QDir& dir, int count, qint64 bytes, QStringList& names) {
    // May start uninitialized because every byte is overwritten below: sizes are whole MiB, so
    // they divide evenly into 32-bit words (1 MiB is 262144 of them) and no tail is left.
    QByteArray content(bytes, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(content.data()),
                                              content.size() / qsizetype(sizeof(quint32)));
        // Padded to four digits, so 7 becomes picture-0007.jpg; from 10000 on the names just grow
        // longer and stay unique.
        const QString name = QStringLiteral("picture-%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
        names << name;
    }
    return true;
}

// Milliseconds, or a negative number on failure.
qint64 timeZipTool(const QString& zip, const QDir& dir, const QStringList& names, const QString& archive) {
    // Needed because zip updates an existing archive instead of starting a new one. Done before
    // the timer starts, so it is not measured.
    QFile::remove(archive);
    QProcess process;
    // Run inside the input folder, so that the bare names resolve and are stored without a path.
    process.setWorkingDirectory(dir.path());
    QStringList arguments{QStringLiteral("-0"), QStringLiteral("-q"), archive};
    arguments += names;
    QElapsedTimer timer;
    // Started before the process, so launching zip counts towards its time.
    timer.start();
    process.start(zip, arguments);
    // -1 waits without a limit, where the default would give up after 30 seconds on large inputs.
    // The exit code means something only after a normal exit, hence the order of the checks.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        err << "zip failed: " << process.readAllStandardError() << Qt::endl;
        return -1;
    }
    return timer.elapsed();
}

qint64 timeWriter(const QDir& dir, const QStringList& names, const QString& archive) {
    QFile::remove(archive);
    QElapsedTimer timer;
    timer.start();
    QFile file(archive);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    StoredZipWriter writer(&file);
    for (const QString& name : names)
        if (!writer.addFile(name, dir.filePath(name)))
            break;
    // finish() has to come before flush(), since it may still write to the file; flush() then
    // hands QFile's buffer to the system. Both fall within the measured time.
    if (!writer.finish() || !file.flush()) {
        err << "StoredZipWriter failed: " << writer.errorString() << Qt::endl;
        return -1;
    }
    file.close();
    return timer.elapsed();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0 and so ends in the usage message. Exit code 2 stands
    // for wrong arguments or a missing zip, 1 for a run that failed.
    const QStringList arguments = app.arguments();
    const int count = arguments.size() > 1 ? arguments[1].toInt() : 200;
    const qint64 megabytes = arguments.size() > 2 ? arguments[2].toLongLong() : 1;
    const int rounds = arguments.size() > 3 ? arguments[3].toInt() : 3;
    if (count <= 0 || megabytes <= 0 || rounds <= 0) {
        err << "usage: zelmo-zip-benchmark [files] [megabytes per file] [rounds]" << Qt::endl;
        return 2;
    }
    const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
    if (zip.isEmpty()) {
        err << "the zip program is missing (Debian package \"zip\", see scripts/install-deps.sh)" << Qt::endl;
        return 2;
    }

    // Holds the inputs and both archives, and is deleted with them on every return from main.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QDir dir(folder.path());
    // Inputs get a subfolder of their own, apart from the archives written next to it.
    QDir(folder.path()).mkdir(QStringLiteral("in"));
    const QDir input(dir.filePath(QStringLiteral("in")));
    QStringList names;
    if (!makeFiles(input, count, megabytes * 1024 * 1024, names)) {
        err << "cannot write the input files" << Qt::endl;
        return 1;
    }

    // Alternating rounds, so that neither side always finds the page cache warmer.
    qint64 bestZip = std::numeric_limits<qint64>::max();
    // Starting from the largest value lets the first round's time always win the comparison.
    qint64 bestOurs = std::numeric_limits<qint64>::max();
    for (int round = 0; round < rounds; ++round) {
        const qint64 zipMs = timeZipTool(zip, input, names, dir.filePath(QStringLiteral("zip.zip")));
        const qint64 oursMs = timeWriter(input, names, dir.filePath(QStringLiteral("ours.zip")));
        // One failed side ends the whole benchmark, so -1 never gets into the minimum.
        if (zipMs < 0 || oursMs < 0)
            return 1;
        bestZip = std::min(bestZip, zipMs);
        bestOurs = std::min(bestOurs, oursMs);
    }
    // A fast archive is worth nothing if others cannot read it.
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // Without unzip this check is skipped. It reads the last round's archive, as each round
    // replaces the one before, and it lies outside the measured times.
    if (!unzip.isEmpty()) {
        QProcess test;
        test.start(unzip, {QStringLiteral("-tq"), dir.filePath(QStringLiteral("ours.zip"))});
        if (!test.waitForFinished(-1) || test.exitCode() != 0) {
            err << "unzip -t refuses our archive: " << test.readAllStandardOutput() << Qt::endl;
            return 1;
        }
    }
    const double totalMb = double(count) * double(megabytes);
    const auto throughput = [totalMb](qint64 ms) {
        // 200 MiB in 400 ms gives 500 MiB/s. A time of 0 ms counts as 1, which avoids dividing by
        // zero.
        return totalMb / (double(std::max<qint64>(ms, 1)) / 1000.0);
    };
    out << count << " files of " << megabytes << " MiB, best of " << rounds << " rounds\n";
    out << "zip -0:          " << bestZip << " ms (" << qRound(throughput(bestZip)) << " MiB/s)\n";
    out << "StoredZipWriter: " << bestOurs << " ms (" << qRound(throughput(bestOurs)) << " MiB/s)\n";
    // Taken from the unrounded throughputs. The amount of data cancels out, so 400 ms for zip
    // against 200 ms for the writer prints 2.00.
    out << "throughput ratio (StoredZipWriter / zip): "
        << QString::number(throughput(bestOurs) / throughput(bestZip), 'f', 2) << Qt::endl;
    return 0;
}
