#include "support/secret_scanner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using test_support::SecretScanner;

class TestSecretScanner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsPlantedSecrets_data() {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<int>("found");
        QTest::newRow("clean") << QByteArray("zelmo.network: GET /v1/user 200\nAuthorization: <hidden>\n") << 0;
        QTest::newRow("password in a line") << QByteArray("login with ann / k9-Xw4t-2mQ failed\n") << 1;
        QTest::newRow("password twice") << QByteArray("k9-Xw4t-2mQ\nagain: k9-Xw4t-2mQ") << 2;
        QTest::newRow("issued token in a header")
            << QByteArray("Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl\n") << 1;
        QTest::newRow("unknown token-shaped text")
            << QByteArray("{\"access_token\":\"eyJ0eXAiOiJKV1QifQ.eyJleHAiOjF9.AbC-_9\"}") << 1;
        QTest::newRow("token without signature is not token-shaped") << QByteArray("eyJhbGc.eyJzdWI.") << 0;
        QTest::newRow("too-short secret ignored") << QByteArray("the code is pw, ok") << 0;
    }

    void findsPlantedSecrets() {
        QFETCH(QByteArray, log);
        QFETCH(int, found);
        SecretScanner scanner;
        QVERIFY(scanner.addSecret(QStringLiteral("k9-Xw4t-2mQ")));
        QVERIFY(scanner.addSecret(QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl")));
        QVERIFY(!scanner.addSecret(QStringLiteral("pw")));
        QCOMPARE(scanner.tooShort(), QStringList{QStringLiteral("pw")});

        const QList<SecretScanner::Finding> findings = scanner.scan(QStringLiteral("planted.log"), log);
        QCOMPARE(findings.size(), found);
        for (const SecretScanner::Finding& finding : findings) {
            // The report says where, but never repeats the secret it found.
            QCOMPARE(finding.where, QStringLiteral("planted.log"));
            QVERIFY(!finding.context.contains(QStringLiteral("k9-Xw4t-2mQ")));
            QVERIFY(!finding.context.contains(QStringLiteral("eyJzdWIiOiIxIn0")));
            QVERIFY(finding.context.contains(QStringLiteral("<secret>")));
            QVERIFY(log.mid(finding.offset).startsWith(finding.what.left(4).toUtf8()) ||
                    finding.what.startsWith(QStringLiteral("token-shaped")));
        }
        QCOMPARE(SecretScanner::describe(findings).isEmpty(), found == 0);
    }

    // Files anywhere below the folder are read, except those the caller skips.
    void scansWrittenFilesExceptSkipped() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("data/zelmo/logs")));
        const auto write = [&folder](const QString& name, const QByteArray& content) {
            QFile file(folder.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        };
        QVERIFY(write(QStringLiteral("data/zelmo/logs/zelmo.log"), "debug: password=hunter22\n"));
        QVERIFY(write(QStringLiteral("data/zelmo/session.hive"), "hunter22"));
        QVERIFY(write(QStringLiteral(".hidden"), "hunter22"));
        QVERIFY(write(QStringLiteral("clean.txt"), "nothing here"));

        SecretScanner scanner;
        scanner.addSecret(QStringLiteral("hunter22"));
        const QList<SecretScanner::Finding> findings = scanner.scanFolder(
            folder.path(), [](const QString& path) { return path.endsWith(QLatin1String("session.hive")); });
        QStringList where;
        for (const SecretScanner::Finding& finding : findings)
            where << finding.where;
        where.sort();
        QCOMPARE(where, (QStringList{QStringLiteral(".hidden"), QStringLiteral("data/zelmo/logs/zelmo.log")}));
        QCOMPARE(findings.constFirst().context.contains(QStringLiteral("hunter22")), false);
    }
};

QTEST_GUILESS_MAIN(TestSecretScanner)
#include "tst_secret_scanner.moc"
