/*
 * Runs the kill harness as a child process, ends it after a random delay and reads its stores back
 * from this process. An undisturbed run of each scenario gives the first known state and the time
 * the work takes; the later runs ask for other states, so old and new can be told apart. After
 * each of them the stores must be readable and hold one of the two, and a plain start must then
 * clear the work files without changing the stores. Each scenario has a StateFolders of its own,
 * read turns it into a Snapshot, and isNew, isOld and othersChanged compare two snapshots. All
 * scenarios share one server and the bundle uploaded to it beforehand.
 */
#include "data/core/record_store/box.h"
#include "data/core/record_store/box_file.h"
#include "data/core/record_store/frame_codec.h"
#include "data/core/record_store/session_hive_dto_adapter.h"
#include "data/core/record_store/type_registry.h"
#include "data/core/record_store/user_hive_dto_adapter.h"
#include "kill/kill_scenario.h"
#include "presentation/views/workflows/workflow_step_draft_store.h"
#include "support/reference_server.h"
#include "support/zip_contents.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <optional>

namespace {
// The limit in milliseconds for a run that should end by itself. A run that exceeds it is killed
// and counts as failed.
constexpr int kRunWait = 120000;
// Picked by (run + 1) % 3: run 0 asks for de, run 1 for hr, run 2 for en. Neighbouring runs
// therefore never ask for the same language.
const QStringList kLanguages{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("hr")};
// Picked by run % 2, so the sign-ins alternate between boss and ana. The names and passwords must
// match the accounts created in initTestCase.
const QList<QPair<QString, QString>> kUsers{{QStringLiteral("boss"), QStringLiteral("boss-pass-1")},
                                            {QStringLiteral("ana"), QStringLiteral("ana-pass-1")}};
constexpr int kPictures = 8;

// The folders of one program "installation": HOME, XDG_* and TMPDIR all under one root.
struct StateFolders {
    // Left empty by freshState when the folders could not be made.
    QString root;
    QString path(const QString& relative) const { return root + QLatin1Char('/') + relative; }
    // This path and the ones below must agree with the variables set in environment(); otherwise
    // the checks would look in folders the program never writes to.
    QString sessionFolder() const { return path(QStringLiteral("home/Documents")); }
    QString settingsFile() const { return path(QStringLiteral("config/Zelmo/ZelmoDesktop.conf")); }
    QString draftsFolder() const { return path(QStringLiteral("data/Zelmo/ZelmoDesktop/drafts")); }
    QString tempFolder() const { return path(QStringLiteral("tmp")); }
    QString target() const { return path(QStringLiteral("target")); }

    // Starts from the real environment, so the program still finds what it needs to run, and then
    // redirects the folders so that the user's own files stay out of the test. The offscreen
    // platform removes the need for a display.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("TMPDIR"), tempFolder());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }
    bool make() const {
        for (const char* folder : {"home/Documents", "config", "data", "cache", "runtime", "tmp", "target"})
            if (!QDir().mkpath(path(QString::fromLatin1(folder))))
                return false;
        // A runtime folder is expected to be open to its owner only, and Qt checks its
        // permissions.
        return QFile::setPermissions(path(QStringLiteral("runtime")),
                                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

// What the stores hold, as the program's own code reads them; `damage` lists what could not be
// read as a whole.
struct Snapshot {
    // An empty optional here and below means that the store holds nothing, which is a valid state.
    // A store that is there but cannot be read adds a line to damage instead.
    std::optional<QString> session; // the stored access token
    std::optional<QString> language;
    std::optional<WorkflowStepDraft> draft;
    std::optional<QStringList> zip; // "<entry name> <SHA-256 of its bytes>", in archive order
    QStringList damage;
};

// Takes the middle one of the token's three parts, base64url text without padding, and reads "sub"
// from its JSON. Going through a QVariant turns a numeric id such as 7 into "7" as well. A token
// of another shape gives an empty string; the signature is not checked.
QString subjectOf(const QString& token) {
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return {};
    const QByteArray payload =
        QByteArray::fromBase64(parts.at(1).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QJsonDocument::fromJson(payload).object().value(QStringLiteral("sub")).toVariant().toString();
}

// Looks at the raw session file first and opens the boxes afterwards, so the first check sees the
// bytes exactly as the killed run left them.
void readSession(const StateFolders& state, Snapshot& snapshot) {
    const QString folder = state.sessionFolder();
    auto registry = std::make_shared<TypeRegistry>();
    // Both value types must be registered before decoding, as the registry serves the raw check
    // and the two boxes alike.
    registry->registerAdapter(std::make_shared<SessionHiveDtoAdapter>());
    registry->registerAdapter(std::make_shared<UserHiveDtoAdapter>());
    QFile file(BoxFile::filePath(folder, QStringLiteral("session")));
    // No file just means that nobody has signed in yet.
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            snapshot.damage << QStringLiteral("session box unreadable");
            return;
        }
        // The session is only ever replaced as a whole: a cut frame would be a torn write.
        const QByteArray bytes = file.readAll();
        const FrameCodec::Decoded decoded = FrameCodec(*registry).decode(bytes);
        // Bytes behind the last whole frame show up here: with 240 valid bytes in a file of 300,
        // the message reads "240 of 300 bytes valid".
        if (decoded.validLength != bytes.size())
            snapshot.damage << QStringLiteral("session box: %1 of %2 bytes valid (%3)")
                                   .arg(decoded.validLength)
                                   .arg(bytes.size())
                                   .arg(decoded.stopReason);
        // A frame can be complete in length and still hold a value that does not decode, so the
        // errors of the frames are collected separately.
        for (const Frame& frame : decoded.frames)
            if (!frame.error.isEmpty())
                snapshot.damage << QStringLiteral("session frame: ") + frame.error;
    }
    try {
        for (const QString& name : {QStringLiteral("session"), QStringLiteral("user")}) {
            // Lives for one turn of the loop only, so no box of this process is left when the
            // harness runs again.
            Box box(folder, name, registry);
            for (const BoxKey& key : box.keys())
                box.get(key); // throws for a value that cannot be read back
            // The user box is read just to prove that it can be; only the session's token goes
            // into the snapshot.
            if (name == QLatin1String("session"))
                if (const auto session = box.get<SessionHiveDto>(QStringLiteral("session")))
                    snapshot.session = session->accessToken;
        }
    } catch (const std::exception& error) {
        snapshot.damage << QStringLiteral("record store: ") + QString::fromUtf8(error.what());
    }
}

Snapshot read(const StateFolders& state) {
    Snapshot snapshot;
    readSession(state, snapshot);

    // A missing file means that no language was chosen, so it is not damage.
    if (QFileInfo::exists(state.settingsFile())) {
        QSettings settings(state.settingsFile(), QSettings::IniFormat);
        if (settings.status() != QSettings::NoError)
            snapshot.damage << QStringLiteral("settings do not parse");
        const QVariant language = settings.value(QStringLiteral("locale"));
        if (language.isValid())
            snapshot.language = language.toString();
    }

    const WorkflowStepDraftStore drafts(state.draftsFolder());
    const QString draftPath = drafts.pathFor(kill_scenario::workflowName, kill_scenario::stepKey);
    // Lists visible .json files only. Work files with other names are left to leftoversIn, because
    // a killed run may leave them until the next start.
    const QFileInfoList draftFiles = QDir(state.draftsFolder()).entryInfoList({QStringLiteral("*.json")}, QDir::Files);
    for (const QFileInfo& info : draftFiles)
        if (info.absoluteFilePath() != QFileInfo(draftPath).absoluteFilePath())
            snapshot.damage << QStringLiteral("a draft nobody wrote: ") + info.fileName();
    if (QFileInfo::exists(draftPath)) {
        // The file is known to exist here, so an empty result means that its content is broken and
        // not that there is no draft.
        snapshot.draft = drafts.read(kill_scenario::workflowName, kill_scenario::stepKey);
        if (!snapshot.draft)
            snapshot.damage << QStringLiteral("the draft does not decode");
    }

    // Work files start with a dot; anything else in the target is a result.
    const QFileInfoList results = QDir(state.target()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    // Hidden files are not listed, so a half-written archive under a dotted name is no finding
    // here. A visible file with any name but the bundle's is one.
    for (const QFileInfo& info : results) {
        if (info.fileName() != kill_scenario::bundleName + QStringLiteral(".zip") || snapshot.zip) {
            snapshot.damage << QStringLiteral("unexpected file in the target: ") + info.fileName();
            continue;
        }
        const test_support::ZipContents contents = test_support::ZipContents::read(info.absoluteFilePath());
        if (!contents.error.isEmpty())
            snapshot.damage << QStringLiteral("the ZIP is damaged: ") + contents.error;
        QStringList entries;
        // Comparing names, order and content hashes tells whether two downloads hold the same
        // pictures, whatever time stamps the archives carry.
        for (const auto& entry : contents.entries)
            entries << entry.name + QLatin1Char(' ') +
                           QString::fromLatin1(QCryptographicHash::hash(entry.bytes, QCryptographicHash::Sha256).toHex());
        snapshot.zip = entries;
    }
    return snapshot;
}

// Everything an installation may hold once a start has cleaned up after a killed run.
QStringList leftoversIn(const StateFolders& state) {
    // The expression is anchored at both ends, so a path must match as a whole: a draft named with
    // 64 hex digits passes, while a longer name or an added suffix is reported.
    static const QRegularExpression kept(QStringLiteral(
        "^(home/Documents/(session|user)\\.(hive|lock)"
        "|config/Zelmo/ZelmoDesktop\\.conf"
        "|data/Zelmo/ZelmoDesktop/drafts/[0-9a-f]{64}\\.json"
        "|data/Zelmo/ZelmoDesktop/logs/zelmo\\.log(\\.[0-9]+)?"
        "|target/kill bundle\\.zip)$"));
    QStringList leftovers;
    const QDir root(state.root);
    // The hidden flag matters, since work files start with a dot and would be missed without it.
    QDirIterator files(state.root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString relative = root.relativeFilePath(files.next());
        // Whatever lies in the runtime folder is ignored, whoever put it there.
        if (!kept.match(relative).hasMatch() && !relative.startsWith(QLatin1String("runtime/")))
            leftovers << relative;
    }
    // Not even an empty folder of ours may stay in the temporary folder.
    const QStringList temporary =
        QDir(state.tempFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : temporary)
        leftovers << QStringLiteral("tmp/") + name;
    // A file directly in tmp is found by both searches, first by the walk over all files and then
    // by the listing that also sees folders.
    leftovers.removeDuplicates();
    return leftovers;
}

// The defaults describe a program that never started: not killed, but with an exit code that
// runToEnd refuses.
struct Run {
    bool killed = false;
    int exitCode = -1;
    QString output;
    qint64 elapsedMs = 0;
};

} // namespace

// Kills the program with SIGKILL at random moments of sign-in, a language change, a step edit
// with a draft and a ZIP download, then checks that every store holds the state before or the
// state after, never a damaged one, and that the next start leaves no work file behind.
// ZELMO_KILL_ITERATIONS (kills per scenario) and ZELMO_KILL_SEED set the run.
class TestKillSafety : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ReferenceServer> server;
    // Holds the folders of all scenarios and of the seeding run, and removes them when the test
    // object goes.
    QTemporaryDir root;
    quint32 seed = 0;
    int iterations = 10;
    std::map<QString, QString> subjects; // user name -> the "sub" of its tokens
    // One line for each scenario that passed, printed together at the end.
    QStringList summary;

    // Without a kill time the run gets kRunWait. Either way the process is no longer wanted when
    // the time is up, and killed tells whether it had to be stopped.
    Run runHarness(const StateFolders& state, const QStringList& arguments, std::optional<int> killAfterMs) {
        QProcess process;
        process.setProcessEnvironment(state.environment());
        // With both channels merged, the last line of the output shows how far the program had
        // come.
        process.setProcessChannelMode(QProcess::MergedChannels);
        QStringList all{QStringLiteral("--server"), server->baseUrl()};
        all << arguments;
        QElapsedTimer clock;
        clock.start();
        process.start(QStringLiteral(ZELMO_KILL_HARNESS), all);
        Run run;
        if (!process.waitForStarted(10000))
            return run;
        // Counts from the moment the process has started, while elapsedMs also includes the time
        // needed to start it.
        const QDeadlineTimer deadline(killAfterMs.value_or(kRunWait));
        // Keeps the server's own output flowing while waiting.
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            // Waits between 1 and 10 ms: with 250 ms left it waits 10, with 3 left it waits 3.
            // This keeps the kill close to its chosen moment and handles events often enough.
            process.waitForFinished(int(qBound<qint64>(qint64(1), deadline.remainingTime(), qint64(10))));
            QCoreApplication::processEvents();
        }
        if (process.state() != QProcess::NotRunning) {
            process.kill(); // SIGKILL: no handler, no clean-up
            // The process must be gone before its files are read, or a write could still be under
            // way.
            process.waitForFinished(10000);
            run.killed = true;
        }
        run.elapsedMs = clock.elapsed();
        // A crash and a kill both give -1; the killed flag tells them apart.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.output = QString::fromUtf8(process.readAll());
        return run;
    }
    // A run that must finish on its own.
    bool runToEnd(const StateFolders& state, const QStringList& arguments, qint64* elapsedMs = nullptr) {
        // The time is handed out even when the run fails, and the harness's output is logged then,
        // since the caller only gets false.
        const Run run = runHarness(state, arguments, std::nullopt);
        if (elapsedMs)
            *elapsedMs = run.elapsedMs;
        if (run.killed || run.exitCode != 0) {
            qWarning().noquote() << "harness" << arguments.join(QLatin1Char(' ')) << "ended with" << run.exitCode
                                 << "\n" << run.output;
            return false;
        }
        return true;
    }
    StateFolders freshState(const QString& name) {
        const StateFolders state{root.filePath(name)};
        // Removes what an earlier use of the same name left, so a scenario always starts from
        // empty folders.
        QDir(state.root).removeRecursively();
        return state.make() ? state : StateFolders{};
    }

    // The arguments of the n-th run of a scenario: each run changes the state to another one.
    static QStringList argumentsOf(const QString& scenario, int run, const StateFolders& state) {
        if (scenario == QLatin1String("signin")) {
            const auto& [user, password] = kUsers.at(run % kUsers.size());
            return {QStringLiteral("--scenario"), scenario, QStringLiteral("--user"), user,
                    QStringLiteral("--password"), password};
        }
        if (scenario == QLatin1String("language"))
            return {QStringLiteral("--scenario"), scenario, QStringLiteral("--language"),
                    kLanguages.at((run + 1) % kLanguages.size())};
        // The run number is the edit itself, so each run writes a draft of its own that
        // draftOfEdit can reproduce for the comparison.
        if (scenario == QLatin1String("draft"))
            return {QStringLiteral("--scenario"), scenario, QStringLiteral("--edit"), QString::number(run)};
        // The same download each time. Old and new differ here because the test removes a finished
        // ZIP before the next run.
        return {QStringLiteral("--scenario"), scenario, QStringLiteral("--target"), state.target()};
    }

    // Whether what the scenario changes holds the state of the run `run`.
    bool isNew(const QString& scenario, int run, const Snapshot& now, const Snapshot& before) const {
        // The subject alone is not enough. If run 1 for ana is killed early, the store still holds
        // boss from run 0, and run 2 signs in boss again; only a different token then proves that
        // the new session was stored.
        if (scenario == QLatin1String("signin"))
            return now.session && now.session != before.session &&
                   subjectOf(*now.session) == subjects.at(kUsers.at(run % kUsers.size()).first);
        if (scenario == QLatin1String("language"))
            return now.language == kLanguages.at((run + 1) % kLanguages.size());
        if (scenario == QLatin1String("draft"))
            return now.draft == kill_scenario::draftOfEdit(run);
        return now.zip.has_value();
    }
    static bool isOld(const QString& scenario, const Snapshot& now, const Snapshot& before) {
        if (scenario == QLatin1String("signin"))
            return now.session == before.session;
        if (scenario == QLatin1String("language"))
            return now.language == before.language;
        if (scenario == QLatin1String("draft"))
            return now.draft == before.draft;
        // Each run starts without a ZIP, so its absence is the old state.
        return !now.zip.has_value();
    }
    // The stores a scenario does not change keep what they held.
    static QStringList othersChanged(const QString& scenario, const Snapshot& now, const Snapshot& before) {
        // A ZIP download belongs to none of the three exceptions, so session, language and draft
        // must all stay as they were.
        QStringList changed;
        if (scenario != QLatin1String("signin") && now.session != before.session)
            changed << QStringLiteral("session");
        if (scenario != QLatin1String("language") && now.language != before.language)
            changed << QStringLiteral("language");
        if (scenario != QLatin1String("draft") && now.draft != before.draft)
            changed << QStringLiteral("draft");
        return changed;
    }

private Q_SLOTS:
    void initTestCase() {
#ifdef Q_OS_WIN
        QSKIP("the folders of the program are given through XDG variables here");
#endif
        if (ReferenceServer::binaryPath().isEmpty())
            QSKIP("this build has no reference server");
        QVERIFY(root.isValid());
        bool ok = false;
        // An unset variable, text that is no number, zero and negative values all lead to 10
        // kills.
        iterations = qEnvironmentVariableIntValue("ZELMO_KILL_ITERATIONS", &ok);
        if (!ok || iterations < 1)
            iterations = 10;
        seed = quint32(qEnvironmentVariableIntValue("ZELMO_KILL_SEED", &ok));
        if (!ok)
            seed = QRandomGenerator::global()->generate();
        qInfo("kill seed %u (ZELMO_KILL_SEED=%u repeats the run), %d kills per scenario", seed, seed, iterations);

        server = std::make_unique<ReferenceServer>(QList<ReferenceServer::Account>{
            {QStringLiteral("boss"), QStringLiteral("SUPER_ADMIN"), QStringLiteral("boss-pass-1")},
            {QStringLiteral("ana"), QStringLiteral("ADMIN"), QStringLiteral("ana-pass-1")}});
        QVERIFY2(server->start(), qPrintable(server->errorString()));
        for (const auto& [user, password] : kUsers) {
            // Taken from tokens requested directly from the server, so the expected subjects do
            // not depend on the program under test.
            subjects[user] = subjectOf(server->accessToken(user, password));
            QVERIFY(!subjects[user].isEmpty());
        }
        // If both users had the same subject, a sign-in as the wrong one would go unnoticed.
        QVERIFY(subjects[QStringLiteral("boss")] != subjects[QStringLiteral("ana")]);

        // The bundle the ZIP scenario downloads, uploaded through the program itself.
        const StateFolders seeding = freshState(QStringLiteral("seeding"));
        // Uses an installation of its own, so the upload leaves no session or work files in the
        // folders the scenarios check.
        QVERIFY(runToEnd(seeding, {QStringLiteral("--scenario"), QStringLiteral("seed"), QStringLiteral("--user"),
                                   QStringLiteral("boss"), QStringLiteral("--password"), QStringLiteral("boss-pass-1"),
                                   QStringLiteral("--pictures"), QString::number(kPictures)}));
    }
    void cleanupTestCase() {
        for (const QString& line : std::as_const(summary))
            qInfo().noquote() << line;
        server.reset();
    }

    // The row name serves three purposes: test label, folder name and value of the harness's
    // --scenario argument.
    void killedAtRandomMomentsLeavesOldOrNew_data() {
        QTest::addColumn<QString>("scenario");
        for (const char* scenario : {"signin", "language", "draft", "zip"})
            QTest::newRow(scenario) << QString::fromLatin1(scenario);
    }
    void killedAtRandomMomentsLeavesOldOrNew() {
        QFETCH(QString, scenario);
        const StateFolders state = freshState(scenario);
        QVERIFY(!state.root.isEmpty());
        // The download's arguments name no user, so a sign-in run has to leave a session for it
        // first.
        if (scenario == QLatin1String("zip"))
            QVERIFY(runToEnd(state, argumentsOf(QStringLiteral("signin"), 0, state)));

        // An undisturbed run: the state every later run starts from, and how long the work takes.
        qint64 duration = 0;
        QVERIFY(runToEnd(state, argumentsOf(scenario, 0, state), &duration));
        Snapshot before = read(state);
        QVERIFY2(before.damage.isEmpty(), qPrintable(before.damage.join(QStringLiteral("; "))));
        // Compared with an empty snapshot, so the undisturbed run must have stored something. If
        // it had not, the later comparisons would have no meaning.
        QVERIFY(isNew(scenario, 0, before, Snapshot{}));
        // Kept from before the ZIP is removed below. It stays empty in the other scenarios, which
        // never read it.
        const std::optional<QStringList> reference = before.zip;
        if (scenario == QLatin1String("zip")) {
            // The undisturbed download holds every picture of the bundle, whole.
            const test_support::ZipContents contents = test_support::ZipContents::read(
                state.target() + QLatin1Char('/') + kill_scenario::bundleName + QStringLiteral(".zip"));
            QCOMPARE(contents.entries.size(), kPictures);
            // Bytes that are no complete picture decode to an image without size and fail the
            // comparison.
            for (const auto& entry : contents.entries)
                QCOMPARE(QImage::fromData(entry.bytes).size(), QSize(640, 400));
            QVERIFY(QFile::remove(state.target() + QLatin1Char('/') + kill_scenario::bundleName + QStringLiteral(".zip")));
            // Read again, because the snapshot taken above still lists the ZIP that was just
            // removed.
            before = read(state);
        }

        // Mixing in the scenario's name gives each row its own sequence, and the same seed gives
        // that row the same numbers even when it runs alone.
        QRandomGenerator random(seed ^ quint32(qHash(scenario)));
        int killed = 0, outcomeOld = 0, outcomeNew = 0, leftBehind = 0;
        for (int run = 1; run <= iterations; ++run) {
            // Spread over the whole run, start-up included, and a little past its usual end.
            const int delay = int(random.bounded(quint32(duration * 11 / 10 + 1)));
            const Run killedRun = runHarness(state, argumentsOf(scenario, run, state), delay);
            killed += killedRun.killed ? 1 : 0;
            // The first run is often the slowest (cold caches): the window follows the quickest.
            if (!killedRun.killed && killedRun.exitCode == 0)
                duration = qMin(duration, killedRun.elapsedMs);
            const QString where = QStringLiteral("%1 run %2 (killed after %3 ms: %4)")
                                      .arg(scenario)
                                      .arg(run)
                                      .arg(delay)
                                      .arg(killedRun.output.trimmed().split(QLatin1Char('\n')).last());

            // Taken before anything else starts the program, so it shows the stores as the kill
            // left them.
            const Snapshot after = read(state);
            QVERIFY2(after.damage.isEmpty(), qPrintable(where + ": " + after.damage.join(QStringLiteral("; "))));
            // Both can be true: run 3 asks for de again, and if runs 1 and 2 left the de of run 0
            // in place, the state matches either way. It then counts as new.
            const bool isNewState = isNew(scenario, run, after, before);
            const bool isOldState = isOld(scenario, after, before);
            QVERIFY2(isNewState || isOldState, qPrintable(where + ": neither the old nor the new state"));
            QVERIFY2(othersChanged(scenario, after, before).isEmpty(),
                     qPrintable(where + ": changed " + othersChanged(scenario, after, before).join(QLatin1Char(','))));
            // An archive under its final name must be complete, even if the program was killed
            // right after it appeared.
            if (after.zip)
                QVERIFY2(*after.zip == *reference, qPrintable(where + ": the ZIP differs from the bundle"));
            (isNewState ? outcomeNew : outcomeOld) += 1;

            // Only counted, not a failure: a killed program cannot clean up after itself, so the
            // check that nothing is left comes after the next start.
            leftBehind += leftoversIn(state).isEmpty() ? 0 : 1;
            // The next start cleans up and keeps the state as it found it.
            QVERIFY2(runToEnd(state, {QStringLiteral("--scenario"), QStringLiteral("start")}), qPrintable(where));
            const QStringList leftovers = leftoversIn(state);
            QVERIFY2(leftovers.isEmpty(), qPrintable(where + ": left " + leftovers.join(QStringLiteral(", "))));
            // Compared with the state after the kill, not the one before it: the start may neither
            // undo a finished change nor complete an unfinished one.
            const Snapshot restarted = read(state);
            QVERIFY2(restarted.damage.isEmpty() && restarted.session == after.session &&
                         restarted.language == after.language && restarted.draft == after.draft &&
                         restarted.zip == after.zip,
                     qPrintable(where + ": the next start changed the state"));

            // The next run starts from whichever state this one left, so that state becomes its
            // old one.
            before = after;
            if (after.zip) {
                QVERIFY(QFile::remove(state.target() + QLatin1Char('/') + kill_scenario::bundleName + QStringLiteral(".zip")));
                before = read(state);
            }
        }
        // Reached only when every check above passed, since a failing one leaves the function;
        // hence the fixed "failures 0". With 10 runs and 8 kills it reports 2 finished first, and
        // old and new add up to 10. The width of -8 pads the names on the right to line up the
        // rows.
        summary << QStringLiteral("%1: %2 runs, %3 killed, %4 finished first; store held old %5, new %6; "
                                  "work files left by %7 runs, all gone after the next start; failures 0")
                       .arg(scenario, -8)
                       .arg(iterations)
                       .arg(killed)
                       .arg(iterations - killed)
                       .arg(outcomeOld)
                       .arg(outcomeNew)
                       .arg(leftBehind);
    }
};

// No GUI application is needed here: the program's windows live in the child process, and QImage
// decodes pictures without one.
QTEST_GUILESS_MAIN(TestKillSafety)
#include "tst_kill_safety.moc"
