#include "core/app_identity.h"
#include "core/controller_registry.h"
#include "core/leftover_sweeper.h"
#include "core/log_sink.h"
#include "core/logging.h"
#include "core/part_file_register.h"
#include "core/service_registry.h"
#include "core/settings_store.h"
#include "data/core/settings/qsettings_store.h"
#include "di/init_di.h"
#include "presentation/app_binding.h"
#include "presentation/constants/app_constants/app_fonts.h"
#include "presentation/constants/app_constants/app_theme.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/command_line_answer.h"
#include "presentation/utils/first_frame_quitter.h"
#include "presentation/utils/single_instance_guard.h"
#include "presentation/views/workflows/workflow_step_draft_store.h"
#include "presentation/zelmo_app.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>

namespace {
bool hasArgument(int argc, char* argv[], const char* wanted) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], wanted) == 0)
            return true;
    return false;
}
} // namespace

int main(int argc, char* argv[]) {
    // Answered before anything starts: no display, no log file, no hand-over to a running copy.
    if (const auto answer = CommandLineAnswer::of(argc, argv, AppIdentity::ofThisBuild())) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmo"));
    QCoreApplication::setApplicationName(QStringLiteral("ZelmoDesktop"));
    QCoreApplication::setApplicationVersion(AppIdentity::current().version());
    // Lets the desktop (Wayland in particular) match the window to the installed menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.zelmo.ZelmoDesktop"));
    // Before anything can log: the terminal stays quiet unless asked, the file keeps the rest.
    const bool verbose = hasArgument(argc, argv, "--verbose");
    LogSink::install({.filePath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                  QStringLiteral("/logs/zelmo.log"),
                      .verbose = verbose,
                      .echoToTerminal = verbose || qEnvironmentVariableIsSet("QT_LOGGING_RULES")});
    LogSink::mark(QStringLiteral("ZelmoDesktop %1 started").arg(AppIdentity::current().version()));
    qCInfo(lcStartup).noquote() << "log file:" << LogSink::filePath();

    QApplication application(argc, argv);
    AppTheme::apply(application);

    SingleInstanceGuard guard;
    if (guard.handOverTo(QCoreApplication::arguments()))
        return 0;

    // The settings store is the one service the localisation needs before the others exist.
    auto settings = std::make_shared<QSettingsStore>();
    // What a killed or crashed run left behind goes before anything is written; only now, when
    // no other instance can be writing the same files.
    LeftoverSweeper::sweep({.tempRoot = QDir::tempPath(),
                            .partNotes = PartFileRegister::defaultFolder(),
                            .workFiles = {WorkflowStepDraftStore().leftovers(), settings->leftovers()}});
    Localization::instance().init(settings.get());
    AppFonts::registerFonts();

    auto& services = ServiceRegistry::instance();
    services.registerInstance<SettingsStore>(settings);
    initDi([]() -> QCoro::Task<bool> { co_return false; }, services);
    AppBinding::dependencies();

    // The window is there from the start, with the start-up view, while the signed-in user is
    // restored (a profile request that may wait for a server that does not answer); the root
    // is set up once that is done.
    ZelmoApp window(nullptr, ZelmoApp::Opening::afterStartUp);
    window.setMinimumSize(ZelmoApp::signInSize);
    window.setMaximumSize(ZelmoApp::signInSize);
    QObject::connect(&guard, &SingleInstanceGuard::argumentsReceived, &window, &ZelmoApp::bringToFront);
    // Start-up timing (tools/bench): ends the run once the first page has been drawn.
    FirstFrameQuitter::installIf(QCoreApplication::arguments(), &window);
    window.startUp();
    const int code = application.exec();
    ControllerRegistry::instance().clear();
    LogSink::uninstall();
    return code;
}
