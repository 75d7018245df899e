#include "scene_registry.h"

QList<Scene>& SceneRegistry::scenes() {
    static QList<Scene> list;
    return list;
}

bool SceneRegistry::add(Scene scene) {
    scenes().append(std::move(scene));
    return true;
}
