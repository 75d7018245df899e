#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

// A named screen state. `build` returns the top-level widget to capture; it runs after the
// language has been set and the permanent controllers exist.
struct Scene {
    QString name;
    std::function<QWidget*()> build;
    // How long the scene runs before it is captured (animations that must have finished).
    int settleMs = 200;
};

class SceneRegistry {
public:
    static QList<Scene>& scenes();
    // Used by the scene files as `static const bool registered = SceneRegistry::add(...)`.
    static bool add(Scene scene);
};
