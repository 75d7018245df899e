// --help and --version of the real program: answered at once and with exit status 0, with no
// display to draw on and beside a copy that is already running, which neither hears of them nor
// stops; they write no log. The texts agree with CMakeLists.txt and the manual page.
#include "core/app_identity.h"
#include "support/isolated_program.h"
#include "support/program_texts.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr auto kBroughtToFront = "brought to the front by a second start";
}

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        m_env = isolatedProgramEnvironment(m_home);
        m_env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zelmo.app.info=true"));
        m_running.setProcessEnvironment(m_env);
        m_running.setProcessChannelMode(QProcess::MergedChannels);
        m_running.start(QStringLiteral(ZELMO_DESKTOP_BINARY), {});
        QVERIFY(m_running.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_home.filePath(QStringLiteral("run/zelmo_desktop"))),
                                 30000);
        QTRY_COMPARE_WITH_TIMEOUT(startsLogged(), 1, 10000);
    }

    void cleanupTestCase() {
        m_running.terminate();
        QVERIFY(m_running.waitForFinished(10000));
    }

    void answersWithoutStarting_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("help");
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << false;
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << true;
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << true;
        QTest::newRow("after another option")
            << QStringList{QStringLiteral("--verbose"), QStringLiteral("--version")} << false;
        QTest::newRow("the first of the two")
            << QStringList{QStringLiteral("--help"), QStringLiteral("--version")} << true;
    }

    void answersWithoutStarting() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, help);
        // A platform that needs a display, and none: a program that started would abort here.
        QProcessEnvironment env = m_env;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));

        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ZELMO_DESKTOP_BINARY), arguments);
        QVERIFY(program.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardError(), QByteArray());
        if (help) {
            QVERIFY2(output.startsWith(QStringLiteral("Usage: zelmo-desktop ")), qPrintable(output));
            for (const char* option : {"--help", "--version", "--verbose", "--quit-after-first-frame",
                                       "ZELMO_LOCAL_SERVER", "ZELMO_PUBLIC_SERVER"})
                QVERIFY2(output.contains(QLatin1String(option)), option);
            const QStringList missing =
                program_texts::namesMissingFromManualPage(output, QStringLiteral("zelmo-desktop"));
            QVERIFY2(missing.isEmpty(),
                     qPrintable(QStringLiteral("not in the manual page: ") + missing.join(u' ')));
        } else {
            const QString version = program_texts::projectVersion();
            QVERIFY(!version.isEmpty());
            QCOMPARE(output.section(u'\n', 0, 0), QStringLiteral("zelmo-desktop ") + version);
            // The channel the program was built for, as the update check follows it.
            QCOMPARE(output.section(u'\n', 1, 1),
                     QStringLiteral("Update channel: ") + AppIdentity::ofThisBuild().channelName());
        }
        QCOMPARE(m_running.state(), QProcess::Running);
        QCOMPARE(startsLogged(), 1);
    }

    // The control: a plain second start does reach the running copy. Its message is the first
    // the running copy hears, so none of the answers above was handed over.
    void aPlainSecondStartStillHandsOver() {
        QProcess second;
        second.setProcessEnvironment(m_env);
        second.start(QStringLiteral(ZELMO_DESKTOP_BINARY), {});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT((m_heard += m_running.readAll()).contains(kBroughtToFront), 10000);
        QCOMPARE(m_heard.count(kBroughtToFront), 1);
    }

private:
    int startsLogged() const {
        QFile log(m_home.filePath(QStringLiteral("data/Zelmo/ZelmoDesktop/logs/zelmo.log")));
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count("---- ZelmoDesktop ")) : 0;
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    QProcess m_running;
    QByteArray m_heard;
};

QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
