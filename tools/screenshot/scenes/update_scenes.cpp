// The update window over the home screen's ground, in each of its steps.
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/views/update/update_widget.h"
#include "scene_registry.h"
#include "scene_window.h"

namespace {

QWidget* updateWindow(const QString& status) {
    QWidget* window = SceneWindow::plain();
    AppDialogs::setHost(window);
    // Shows the step only: no check runs in a picture.
    auto* content = new UpdateWidget(UpdaterOptions{}, false);
    content->updater()->status.set(status);
    AppDialogs::present(content, {.barrierDismissible = false});
    AppDialogs::setHost(nullptr);
    return window;
}

Scene stepScene(const char* name, const char* status) {
    const QString key = QString::fromLatin1(status);
    return {QString::fromLatin1(name), [key] { return updateWindow(key); }, 400};
}

const bool registered = SceneRegistry::add(stepScene("update_checking", "updater_checking_update")) &&
                        SceneRegistry::add(stepScene("update_downloaded", "updater_downloaded")) &&
                        SceneRegistry::add(stepScene("update_updating", "updater_updating")) &&
                        SceneRegistry::add(stepScene("update_almost", "updater_almost"));

} // namespace
