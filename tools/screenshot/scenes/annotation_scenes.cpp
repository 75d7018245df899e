// The annotation editor over an invented photo: every kind of annotation drawn, a shape picked
// with the select tool (handles shown), and the mode menu open.
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/views/annotation/annotation_controls_row.h"
#include "presentation/views/annotation/controller.h"
#include "presentation/views/annotation/image_painter.h"
#include "presentation/views/annotation/paint_info_json.h"
#include "menu_picture.h"
#include "scene_registry.h"

#include <QBuffer>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

using annotation::PaintInfo;
using annotation::PaintMode;

namespace {
constexpr QSize kSceneSize{1000, 760};

// A workbench photo stand-in: a pump housing with a valve and a pipe.
QByteArray inventedPhoto() {
    QImage image(QSize(1600, 1100), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, image.height());
    ground.setColorAt(0, QColor(188, 196, 204));
    ground.setColorAt(1, QColor(120, 128, 138));
    painter.fillRect(image.rect(), ground);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 96, 130));
    painter.drawRoundedRect(QRectF(420, 300, 700, 480), 60, 60);
    painter.setBrush(QColor(150, 156, 164));
    painter.drawRect(QRectF(0, 500, 420, 90));
    painter.drawRect(QRectF(1120, 470, 480, 90));
    painter.setBrush(QColor(210, 60, 50));
    painter.drawEllipse(QPointF(770, 250), 80, 80);
    painter.setBrush(QColor(60, 60, 66));
    painter.drawRect(QRectF(750, 250, 40, 80));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 88);
    return bytes;
}

QList<PaintInfo> everyKind() {
    // Widths as drawn on this picture: multiplier (1600 + 1100) div 1000 = 2.
    QList<std::optional<QPointF>> scribble;
    for (int i = 0; i <= 40; ++i)
        scribble.append(QPointF(180 + i * 6, 860 + 30 * std::sin(i / 4.0)));
    scribble.append(std::nullopt);
    scribble.append(QPointF(200, 960));
    scribble.append(std::nullopt);
    return {
        {PaintMode::freeStyle, QColor::fromRgba(0xFFFFEB3B), 8, scribble, {}},
        {PaintMode::rect, QColor::fromRgba(0xFFF44336), 8, {QPointF(400, 280), QPointF(1140, 800)}, {}},
        {PaintMode::circle, QColor::fromRgba(0xFF69F0AE), 8, {QPointF(770, 130), QPointF(770, 250)}, {}},
        {PaintMode::arrow, QColor::fromRgba(0xFF2196F3), 12, {QPointF(1450, 250), QPointF(1200, 480)}, {}},
        {PaintMode::text,
         QColor::fromRgba(0xFFFFFFFF),
         12,
         {QPointF(1230, 170)},
         QStringLiteral("Ventil prüfen")},
    };
}

QWidget* editorScene(const std::function<void(QWidget* root, ImagePainter* painter)>& whenLoaded) {
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("ZelmoApp"));
    root->setFixedSize(kSceneSize);
    root->setStyleSheet(QStringLiteral("background: white;"));
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(24, 24, 24, 24);
    ImagePainter* painter = ImagePainter::memory(inventedPhoto(), root);
    layout->addWidget(painter);
    painter->restoreAnnotations(annotation::PaintInfoJson::encode(everyKind()));
    QObject::connect(painter, &ImagePainter::loaded, root, [root, painter, whenLoaded] {
        if (whenLoaded)
            whenLoaded(root, painter);
    });
    return root;
}

QWidget* everyKindScene() {
    return editorScene({});
}

QWidget* selectedScene() {
    return editorScene([](QWidget*, ImagePainter* painter) {
        painter->controller().setMode(PaintMode::select);
        painter->controller().select(3);
    });
}

// The menu of a button of the controls row, open.
QWidget* menuScene(const std::function<QToolButton*(AnnotationControlsRow*)>& buttonOf) {
    return editorScene([buttonOf](QWidget* root, ImagePainter* painter) {
        painter->controller().setMode(PaintMode::arrow);
        QTimer::singleShot(60, root, [root, painter, buttonOf] {
            QToolButton* button = buttonOf(painter->controlsRow());
            MenuPicture::showBelow(button->menu(), root, button->mapTo(root, QPoint(0, button->height())));
        });
    });
}

QWidget* textEntryScene() {
    return editorScene([](QWidget* root, ImagePainter* painter) {
        painter->controller().setColor(QColor::fromRgba(0xFFFFEB3B));
        AppDialogs::setHost(root);
        painter->openTextEntry();
        AppDialogs::setHost(nullptr);
        if (auto* field = root->findChild<QLineEdit*>())
            field->setText(QStringLiteral("Dichtung ersetzen"));
    });
}

QWidget* modeMenuScene() {
    return menuScene([](AnnotationControlsRow* row) { return row->modeButton(); });
}

QWidget* colorMenuScene() {
    return menuScene([](AnnotationControlsRow* row) { return row->colorButton(); });
}

QWidget* brushMenuScene() {
    return menuScene([](AnnotationControlsRow* row) { return row->brushButton(); });
}

const bool registered =
    SceneRegistry::add({QStringLiteral("annotation_every_kind"), everyKindScene, 400}) &&
    SceneRegistry::add({QStringLiteral("annotation_selected_shape"), selectedScene, 400}) &&
    SceneRegistry::add({QStringLiteral("annotation_mode_menu"), modeMenuScene, 500}) &&
    SceneRegistry::add({QStringLiteral("annotation_text_entry"), textEntryScene, 500}) &&
    SceneRegistry::add({QStringLiteral("annotation_color_menu"), colorMenuScene, 500}) &&
    SceneRegistry::add({QStringLiteral("annotation_brush_menu"), brushMenuScene, 500});
} // namespace
