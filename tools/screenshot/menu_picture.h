#pragma once

#include <QPoint>

class QMenu;
class QWidget;

// Menus are windows of their own, which a picture of the scene's window leaves out: the menu
// is opened, photographed and closed, and its picture stands in `root` where it opened.
class MenuPicture {
public:
    // `below`: the point of `root` under which the menu opens (its left edge), kept inside `root`.
    static void showBelow(QMenu* menu, QWidget* root, QPoint below);
};
