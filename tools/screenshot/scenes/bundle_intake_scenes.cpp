// The new-bundle flow: naming the bundle, then gathering its pictures in the intake window.
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/no_elements_placeholder.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/size_adapter.h"
#include "presentation/views/bundles/add_and_drop_media_widget.h"
#include "presentation/views/bundles/create_bundle_name_dialog.h"
#include "scene_registry.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

namespace {
const QString kBundleName = QStringLiteral("Montage Linie 3");

// Pictures drawn here (a sky over a hill), and one text file disguised as a picture.
QStringList sampleFiles() {
    static QTemporaryDir dir;
    static QStringList files;
    if (!files.isEmpty() || !dir.isValid())
        return files;
    const QList<QPair<QString, QColor>> pictures{
        {QStringLiteral("IMG_0412.jpg"), QColor(0x4A, 0x90, 0xD9)},
        {QStringLiteral("weld_seam_left.png"), QColor(0xE0, 0x8A, 0x3C)},
        {QStringLiteral("IMG_0413.jpg"), QColor(0x5C, 0xB8, 0x5C)},
        {QStringLiteral("crate_damage_overview_north_side.png"), QColor(0x9B, 0x59, 0xB6)}};
    for (const auto& [name, colour] : pictures) {
        QImage image(640, 420, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, 420);
        sky.setColorAt(0, colour.lighter(150));
        sky.setColorAt(1, colour);
        painter.fillRect(image.rect(), sky);
        painter.setBrush(colour.darker(160));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(320, 520), 420, 220);
        painter.end();
        const QString path = QDir(dir.path()).filePath(name);
        image.save(path);
        files.append(path);
    }
    QFile text(QDir(dir.path()).filePath(QStringLiteral("notes.png")));
    if (text.open(QIODevice::WriteOnly))
        text.write("not a picture\n");
    files.append(text.fileName());
    return files;
}

// The bundles screen as it looks without any bundle, below the dialogs.
QWidget* hostWindow() {
    SizeAdapter::instance().setWindowSize(QSize(1000, 700));
    auto* window = new NoElementsPlaceholder(AppSvg::noBundles(), translate("no_bundles"));
    window->setObjectName(QStringLiteral("ZelmoApp"));
    window->setFixedSize(1000, 700);
    window->setAttribute(Qt::WA_StyledBackground);
    window->setStyleSheet(QStringLiteral("#ZelmoApp { background: white; }"));
    AppDialogs::setHost(window);
    return window;
}

// The intake window over the host, with `files` dropped (pictures are kept, the rest named).
QWidget* intakeScene(const QStringList& files, bool dragging) {
    QWidget* window = hostWindow();
    auto* intake = new AddAndDropMediaWidget(kBundleName, [] {});
    AppDialogs::openWindowPopUp(intake, {.title = kBundleName});
    if (!files.isEmpty())
        intake->takeFiles(files);
    if (dragging) {
        static QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(sampleFiles().first())});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(intake, &enter);
    }
    AppDialogs::setHost(nullptr);
    return window;
}

QWidget* nameDialogScene() {
    QWidget* window = hostWindow();
    CreateBundleNameDialog::registerFactory();
    AppDialogs::openCreateBundleName([] {});
    AppDialogs::setHost(nullptr);
    return window;
}

QWidget* emptyIntakeScene() {
    return intakeScene({}, false);
}

QWidget* listedIntakeScene() {
    return intakeScene(sampleFiles().mid(0, 4), false);
}

QWidget* leftOutIntakeScene() {
    return intakeScene(sampleFiles().mid(2), false);
}

QWidget* draggingIntakeScene() {
    return intakeScene(sampleFiles().mid(0, 2), true);
}

const bool registered =
    SceneRegistry::add({QStringLiteral("bundle_create_name"), nameDialogScene}) &&
    SceneRegistry::add({QStringLiteral("bundle_intake_empty"), emptyIntakeScene}) &&
    SceneRegistry::add({QStringLiteral("bundle_intake_listed"), listedIntakeScene, 800}) &&
    SceneRegistry::add({QStringLiteral("bundle_intake_left_out"), leftOutIntakeScene, 800}) &&
    SceneRegistry::add({QStringLiteral("bundle_intake_dragging"), draggingIntakeScene});
} // namespace
