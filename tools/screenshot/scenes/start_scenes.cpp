#include "presentation/zelmo_app.h"
#include "scene_registry.h"

namespace {
QWidget* sized(ZelmoApp* window) {
    window->setMinimumSize(ZelmoApp::signInSize);
    window->setMaximumSize(ZelmoApp::signInSize);
    return window;
}

QWidget* startWindow() {
    return sized(new ZelmoApp);
}

// While the signed-in user is being restored (a silent server keeps it there for a while).
QWidget* startingUp() {
    return sized(new ZelmoApp(nullptr, ZelmoApp::Opening::afterStartUp));
}

const bool registered = SceneRegistry::add({QStringLiteral("start_window"), startWindow});
const bool startingUpRegistered = SceneRegistry::add({QStringLiteral("start_up_view"), startingUp});
} // namespace
