#pragma once

#include <QColor>
#include <QWidget>

// The window a scene draws into: the program's sign-in size, named as the program's root
// window (so dialogs and styles treat it alike), on a plain ground.
class SceneWindow {
public:
    static QWidget* plain(QColor ground = Qt::white);
};
