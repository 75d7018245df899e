// The program's start-up, then one piece of work, for a test that kills it at random moments:
//
//   zelmo-kill-harness --server URL --scenario NAME [--user U --password P] [--language CODE]
//                      [--edit N] [--target FOLDER] [--pictures N]
//
// NAME: start (start-up only), signin, language, draft, zip, seed (uploads the bundle the zip
// scenario downloads). The folders come from HOME, XDG_* and TMPDIR, as for the program.
// A line on standard output marks each step reached; the exit code is 0 when the work is done.
#include "core/controller_registry.h"
#include "core/leftover_sweeper.h"
#include "core/log_sink.h"
#include "core/part_file_register.h"
#include "core/service_registry.h"
#include "core/settings_store.h"
#include "data/core/settings/qsettings_store.h"
#include "di/init_di.h"
#include "domain/modules/bundle/repositories/bundle_repository.h"
#include "domain/modules/bundle/usecases/save_bundle_use_case.h"
#include "kill/kill_scenario.h"
#include "presentation/app_binding.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/utils/bundle_zip_download.h"
#include "presentation/views/workflows/workflow_step_draft_session.h"
#include "presentation/views/workflows/workflow_step_draft_store.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

void say(const QString& step) {
    std::fputs(qPrintable(step + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Runs a task to its end on the event loop (QCoro::waitFor hangs on a throwing task).
template <typename T> T finish(QCoro::Task<T> task) {
    std::optional<T> value;
    QEventLoop loop;
    auto run = [&]() -> QCoro::Task<> {
        value = co_await std::move(task);
        loop.quit();
    };
    QCoro::Task<> running = run();
    if (!value)
        loop.exec();
    return std::move(*value);
}

void finishVoid(QCoro::Task<> task) {
    bool done = false;
    QEventLoop loop;
    auto run = [&]() -> QCoro::Task<> {
        co_await std::move(task);
        done = true;
        loop.quit();
    };
    QCoro::Task<> running = run();
    if (!done)
        loop.exec();
}

void waitWhile(const std::function<bool()>& condition) {
    while (condition())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

bool signIn(const QString& user, const QString& password) {
    QString refusal;
    const AuthController::ErrorHandler onError = [&refusal](const QString& message) { refusal = message; };
    AuthController& auth = ControllerRegistry::instance().get<AuthController>();
    const bool signedIn = finish(auth.login(user, password, onError));
    // The sign-in fetches the user in the background; the work is done once it is in.
    finish(auth.firstUserOfLatestStream());
    if (!signedIn)
        say(QStringLiteral("refused %1").arg(refusal));
    return signedIn;
}

int editDraft(int edit) {
    auto store = std::make_shared<WorkflowStepDraftStore>();
    const WorkflowStepDraft draft = kill_scenario::draftOfEdit(edit);
    const auto source = [&draft] { return WorkflowStepDraftSession::Snapshot{kill_scenario::stepKey, true, draft}; };
    const auto restore = [](const WorkflowStepDraft&) {};
    // As the steps editor does it: a change, written a moment later.
    WorkflowStepDraftSession session(store, kill_scenario::workflowName, source, restore);
    session.changed();
    waitWhile([&session] { return session.isPending(); });
    if (store->read(kill_scenario::workflowName, kill_scenario::stepKey) != draft)
        return 3;
    say(QStringLiteral("draft-written"));
    // Typing goes on: the same state is written again, which widens the moments a kill can
    // fall into the middle of a write without making a third state.
    for (int again = 0; again < 20; ++again)
        if (!store->write(kill_scenario::workflowName, kill_scenario::stepKey, draft))
            return 3;
    say(QStringLiteral("draft-rewritten"));
    return 0;
}

int seedBundle(int pictures) {
    QTemporaryDir folder;
    BundleModel model{kill_scenario::bundleName, {}, BundleType::reports};
    QRandomGenerator generator(7);
    for (int index = 0; index < pictures; ++index) {
        // Noise does not compress: every picture is about a megabyte, so the download takes a while.
        QImage image(640, 400, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            generator.fillRange(reinterpret_cast<quint32*>(image.scanLine(y)), image.width());
        const QString path = folder.filePath(QStringLiteral("picture-%1.png").arg(index + 1));
        if (!image.save(path, "PNG"))
            return 3;
        model.files << FileModel{path};
    }
    auto useCase = ServiceRegistry::instance().get<SaveBundleUseCase>();
    const VoidResult saved = finish(useCase->call(model));
    if (!saved.isValue()) {
        say(QStringLiteral("upload failed %1").arg(saved.failure()->toString()));
        return 3;
    }
    say(QStringLiteral("seeded"));
    return 0;
}

int downloadZip(const QString& target) {
    auto bundles = ServiceRegistry::instance().get<BundleRepository>();
    const Result<QList<PictureEntity>> pictures =
        finish(bundles->getBundlePictures(kill_scenario::bundleName, std::optional<bool>(false)));
    if (!pictures.isValue() || pictures.value().isEmpty())
        return 3;
    say(QStringLiteral("pictures-listed %1").arg(pictures.value().size()));
    const BundleZipDownload::Outcome outcome = finish(
        BundleZipDownload::run(target, kill_scenario::bundleName, pictures.value(), std::shared_ptr<TransferControl>()));
    if (!outcome.succeeded()) {
        say(QStringLiteral("zip failed %1").arg(outcome.error));
        return 3;
    }
    say(QStringLiteral("zip-written %1").arg(outcome.path));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmo"));
    QCoreApplication::setApplicationName(QStringLiteral("ZelmoDesktop"));
    QApplication application(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption server(QStringLiteral("server"), QString(), QStringLiteral("url"));
    const QCommandLineOption scenario(QStringLiteral("scenario"), QString(), QStringLiteral("name"));
    const QCommandLineOption user(QStringLiteral("user"), QString(), QStringLiteral("name"));
    const QCommandLineOption password(QStringLiteral("password"), QString(), QStringLiteral("text"));
    const QCommandLineOption language(QStringLiteral("language"), QString(), QStringLiteral("code"));
    const QCommandLineOption edit(QStringLiteral("edit"), QString(), QStringLiteral("n"));
    const QCommandLineOption target(QStringLiteral("target"), QString(), QStringLiteral("folder"));
    const QCommandLineOption pictures(QStringLiteral("pictures"), QString(), QStringLiteral("n"), QStringLiteral("8"));
    parser.addOptions({server, scenario, user, password, language, edit, target, pictures});
    parser.process(application);
    qputenv("ZELMO_LOCAL_SERVER", parser.value(server).toUtf8());
    qputenv("ZELMO_PUBLIC_SERVER", parser.value(server).toUtf8());

    // From here on as the program starts (src/app/main.cpp), without the window.
    LogSink::install({.filePath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                  QStringLiteral("/logs/zelmo.log"),
                      .verbose = false,
                      .echoToTerminal = false});
    auto settings = std::make_shared<QSettingsStore>();
    LeftoverSweeper::sweep({.tempRoot = QDir::tempPath(),
                            .partNotes = PartFileRegister::defaultFolder(),
                            .workFiles = {WorkflowStepDraftStore().leftovers(), settings->leftovers()}});
    Localization::instance().init(settings.get());
    auto& services = ServiceRegistry::instance();
    services.registerInstance<SettingsStore>(settings);
    initDi([]() -> QCoro::Task<bool> { co_return false; }, services);
    AppBinding::dependencies();
    finishVoid(ControllerRegistry::instance().get<AuthController>().initUser());
    say(QStringLiteral("started"));

    const QString name = parser.value(scenario);
    int code = 0;
    if (name == QLatin1String("signin") || name == QLatin1String("seed")) {
        code = signIn(parser.value(user), parser.value(password)) ? 0 : 3;
        if (code == 0)
            say(QStringLiteral("signed-in"));
        if (code == 0 && name == QLatin1String("seed"))
            code = seedBundle(parser.value(pictures).toInt());
    } else if (name == QLatin1String("language")) {
        Localization::instance().setLanguage(parser.value(language));
        say(QStringLiteral("language-set"));
    } else if (name == QLatin1String("draft")) {
        code = editDraft(parser.value(edit).toInt());
    } else if (name == QLatin1String("zip")) {
        code = downloadZip(parser.value(target));
    } else if (name != QLatin1String("start")) {
        say(QStringLiteral("unknown scenario"));
        code = 2;
    }
    say(QStringLiteral("done %1").arg(code));
    ControllerRegistry::instance().clear();
    ServiceRegistry::instance().reset();
    LogSink::uninstall();
    return code;
}
