#include "scene_window.h"

#include "presentation/common_widgets/hovered_icon_widget.h"
#include "presentation/utils/size_adapter.h"

#include <QCoreApplication>
#include <QEnterEvent>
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

void SceneWindow::hoverUnfolded(HoveredIconWidget* hovered) {
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(hovered->anchor(), &enter);
    if (QWidget* popup = hovered->popup()) {
        QEnterEvent onPopup(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(popup, &onPopup);
    }
}
