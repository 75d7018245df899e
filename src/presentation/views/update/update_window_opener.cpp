#include "presentation/views/update/update_window_opener.h"

#include "core/app_identity.h"
#include "core/logging.h"
#include "models/modules/update/version_number.h"
#include "presentation/common_widgets/app_dialogs.h"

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
    const QString running = AppIdentity::current().version();
    if (!VersionNumber::parse(running)) {
        qCDebug(lcUpdate) << "no update check: this program's version" << running << "is no version";
        return;
    }
    open(); // nobody waits: the window closes itself
}

bool UpdateWindowOpener::isOpen() {
    return windowOpen();
}

QCoro::Task<> UpdateWindowOpener::open() {
    windowOpen() = true;
    co_await AppDialogs::openUpdateDialog();
    windowOpen() = false;
}
