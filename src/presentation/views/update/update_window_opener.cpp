#include "presentation/views/update/update_window_opener.h"

#include "core/controller_registry.h"
#include "core/logging.h"
#include "models/modules/update/version_number.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/permanent_controllers/app_controller.h"

#include <QCoreApplication>

namespace {
bool& windowOpen() {
    static bool open = false;
    return open;
}
} // namespace

void UpdateWindowOpener::openOnce() {
    if (windowOpen()) {
        qCDebug(lcUpdate) << "an update check is already running";
        return;
    }
    if (!VersionNumber::parse(runningVersion())) {
        qCDebug(lcUpdate) << "no update check: this program's version" << runningVersion() << "is no version";
        return;
    }
    open(); // nobody waits: the window closes itself
}

bool UpdateWindowOpener::isOpen() {
    return windowOpen();
}

QString UpdateWindowOpener::runningVersion() {
    auto* app = ControllerRegistry::instance().find<AppController>();
    const QString published = app ? app->appVersion.get() : QString();
    return published.isEmpty() ? QCoreApplication::applicationVersion() : published;
}

QCoro::Task<> UpdateWindowOpener::open() {
    windowOpen() = true;
    co_await AppDialogs::openUpdateDialog();
    windowOpen() = false;
}
