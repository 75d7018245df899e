// The picture preview over invented bundles and pictures (no server): a broken, unsolved picture
// in the middle of three, zoomed in and turned a quarter, the pointer on its solve button.
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/utils/size_adapter.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/image_preview_page.h"
#include "presentation/views/bundles/preview_hover_control.h"
#include "presentation/views/bundles/preview_top_bar.h"
#include "invented_bundles.h"
#include "scene_registry.h"
#include "scene_window.h"

#include <QTimer>

namespace {
constexpr QSize kWindowSize{1280, 900};

PictureEntity picture(const QString& name, bool broke, const QString& user, const QDateTime& createdAt) {
    PictureEntity entity;
    entity.name = name;
    entity.imageUrl = QStringLiteral("https://pictures.invalid/v1/img/pumpe/") + name;
    entity.broke = broke;
    entity.isSolved = broke ? std::optional<bool>(false) : std::nullopt;
    entity.username = user;
    entity.createdAt = createdAt;
    return entity;
}

QWidget* zoomedAndTurned() {
    SizeAdapter::instance().setWindowSize(kWindowSize);
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("ZelmoApp"));
    root->setFixedSize(kWindowSize);
    auto* controller = new BundleController(inventedBundlesServices(BundleAnswer::bundles), root);
    const QDateTime taken(QDate(2024, 3, 5), QTime(9, 41));
    QList<PictureEntity> pictures{
        picture(QStringLiteral("pumpe_front.jpg"), false, QStringLiteral("Ana Kovač"), taken),
        picture(QStringLiteral("dichtung_riss.jpg"), true, QStringLiteral("Marko Horvat"), taken.addSecs(300)),
        picture(QStringLiteral("typenschild.jpg"), false, QStringLiteral("Ana Kovač"), taken.addSecs(600)),
    };
    auto* page = new ImagePreviewPage(*controller, pictures, 1, BundleType::reports, QStringLiteral("Pumpe Halle 3"), {});
    page->rotate();
    page->zoomIn();
    page->zoomIn();
    page->zoomIn();
    AppDialogs::setHost(root);
    AppDialogs::openWindowPopUp(page, {.contentPadding = 0});
    AppDialogs::setHost(nullptr);
    // The pointer on the solve button: its label unfolds readable.
    QTimer::singleShot(200, page, [page] { SceneWindow::hoverUnfolded(page->topBar()->solveControl()->hovered()); });
    return root;
}

static const bool registered =
    SceneRegistry::add({QStringLiteral("image_preview_zoomed_turned"), zoomedAndTurned, 900});
} // namespace
