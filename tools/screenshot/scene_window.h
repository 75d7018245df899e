#pragma once

#include <QColor>
#include <QWidget>

// The window a scene draws into: the program's sign-in size, named as the program's root
// window (so dialogs and styles treat it alike), on a plain ground.
class HoveredIconWidget;

class SceneWindow {
public:
    static QWidget* plain(QColor ground = Qt::white);
    // Rests the pointer on the icon, then on the pop-up that unfolds over it, as the window
    // system may report it: the pop-up entered before the icon is left.
    static void hoverUnfolded(HoveredIconWidget* hovered);
};
