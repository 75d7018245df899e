#include "presentation/zelmo_app.h"
#include "scene_registry.h"

namespace {
QWidget* startWindow() {
    auto* window = new ZelmoApp;
    window->setMinimumSize(ZelmoApp::signInSize);
    window->setMaximumSize(ZelmoApp::signInSize);
    return window;
}

const bool registered = SceneRegistry::add({QStringLiteral("start_window"), startWindow});
} // namespace
