// Re-runs the client-server tests with every log category switched on and a private home,
// then looks for the secrets of the run -- the tokens the server issued, the passwords it was
// given or generated, the passwords typed into forms -- in everything the client printed and in
// every file left under that home. The record store's session file holds the token by design.

#include "support/secret_scanner.h"
#include "support/test_secrets_file.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using test_support::SecretScanner;
using test_support::TestSecretsFile;

namespace {
// A world of its own for one run: every folder the program may write to lies inside it.
QProcessEnvironment privateEnvironment(const QString& world, const QString& secretsFile) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QStringList folders{QStringLiteral("home"), QStringLiteral("config"), QStringLiteral("data"),
                              QStringLiteral("cache"), QStringLiteral("state"), QStringLiteral("runtime"),
                              QStringLiteral("tmp")};
    for (const QString& folder : folders)
        QDir(world).mkpath(folder);
    QFile::setPermissions(QDir(world).filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto in = [&world](const char* folder) { return QDir(world).filePath(QString::fromLatin1(folder)); };
    environment.insert(QStringLiteral("HOME"), in("home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), in("config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), in("data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), in("cache"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), in("state"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), in("runtime"));
    environment.insert(QStringLiteral("TMPDIR"), in("tmp"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*=true"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(TestSecretsFile::variable), secretsFile);
    return environment;
}

bool isSessionFile(const QString& relativePath) {
    return QFileInfo(relativePath).fileName().startsWith(QLatin1String("session.hive"));
}
} // namespace

class TestSecretsInLogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scenarioLogsNoSecret_data() {
        QTest::addColumn<QString>("executable");
        for (const QString& path : QString::fromUtf8(ZELMO_SECRET_SCENARIOS).split(u'|', Qt::SkipEmptyParts))
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
    }

    void scenarioLogsNoSecret() {
        QFETCH(QString, executable);
        QVERIFY2(QFileInfo(executable).isExecutable(), qPrintable(executable + QStringLiteral(" is not built")));
        QTemporaryDir sandbox;
        QVERIFY(sandbox.isValid());
        const QString world = sandbox.filePath(QStringLiteral("world"));
        const QString secretsFile = sandbox.filePath(QStringLiteral("secrets.txt"));

        QProcess scenario;
        scenario.setProcessEnvironment(privateEnvironment(world, secretsFile));
        scenario.setProcessChannelMode(QProcess::SeparateChannels);
        // Qt Test stops printing after 2000 messages unless told otherwise.
        scenario.start(executable, {QStringLiteral("-maxwarnings"), QStringLiteral("0")});
        QVERIFY2(scenario.waitForStarted(), qPrintable(scenario.errorString()));
        const bool finished = scenario.waitForFinished(270000);
        if (!finished)
            scenario.kill();
        const QByteArray out = scenario.readAllStandardOutput();
        const QByteArray err = scenario.readAllStandardError();
        // The scenario's own verdict is its own test's business; here only its output counts,
        // but a run that stopped early proves less, so say so.
        if (!finished || scenario.exitCode() != 0)
            qWarning("%s did not finish cleanly (exit %d); its output is scanned all the same",
                     qPrintable(executable), scenario.exitCode());

        SecretScanner scanner;
        const QStringList recorded = TestSecretsFile::read(secretsFile);
        for (const QString& secret : recorded)
            scanner.addSecret(secret);
        // Without a recorded token the check would pass for the wrong reason; and a token
        // planted in this very output must be found, or the scan proves nothing.
        const auto token = std::find_if(recorded.cbegin(), recorded.cend(), [](const QString& secret) {
            return secret.startsWith(QLatin1String("eyJ")) && secret.count(u'.') == 2;
        });
        QVERIFY2(token != recorded.cend(), "the run recorded no issued token: is the server recording them?");
        QVERIFY(!scanner.scan(QStringLiteral("planted"), err + "Bearer " + token->toUtf8()).isEmpty());
        if (!scanner.tooShort().isEmpty())
            qInfo("not searched (under %d characters): %s", int(SecretScanner::minimumLength),
                  qPrintable(scanner.tooShort().join(QStringLiteral(", "))));
        // The debug output must really be on, or there was nothing to leak into.
        QVERIFY2(out.contains("zelmo.") || err.contains("zelmo."), "no zelmo category printed anything");

        qInfo("%d secrets looked for in %lld bytes of output and the files under the private home",
              int(scanner.secrets().size()), qint64(out.size() + err.size()));
        QList<SecretScanner::Finding> findings = scanner.scan(QStringLiteral("standard output"), out);
        findings << scanner.scan(QStringLiteral("standard error"), err);
        findings << scanner.scanFolder(world, isSessionFile);
        QVERIFY2(findings.isEmpty(), qPrintable(QStringLiteral("%1 secrets of %2 found:\n%3")
                                                    .arg(findings.size())
                                                    .arg(QFileInfo(executable).fileName(),
                                                         SecretScanner::describe(findings))));
    }
};

QTEST_GUILESS_MAIN(TestSecretsInLogs)
#include "tst_secrets_in_logs.moc"
