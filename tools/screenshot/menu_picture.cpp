#include "menu_picture.h"

#include <QLabel>
#include <QMenu>

#include <algorithm>

void MenuPicture::showBelow(QMenu* menu, QWidget* root, QPoint below) {
    menu->popup(root->mapToGlobal(below));
    auto* picture = new QLabel(root);
    picture->setPixmap(menu->grab());
    menu->close();
    picture->adjustSize();
    picture->move(std::min(below.x(), root->width() - picture->width() - 8), below.y() + 2);
    picture->show();
    picture->raise();
}
