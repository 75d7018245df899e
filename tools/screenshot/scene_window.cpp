#include "scene_window.h"

#include "presentation/utils/size_adapter.h"

#include <QPalette>

QWidget* SceneWindow::plain(QColor ground) {
    SizeAdapter::instance().setWindowSize(QSize(1000, 700));
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("ZelmoApp"));
    window->setFixedSize(1000, 700);
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, ground);
    window->setPalette(palette);
    return window;
}
