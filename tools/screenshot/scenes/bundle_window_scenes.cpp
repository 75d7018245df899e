// The bundle window over invented pictures (no server): every state tag with two pictures
// marked and the figures in the header, the archive with a selection, and the progress panels
// of an upload and of a ZIP download.
#include "core/controller_registry.h"
#include "core/transfer_control.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/transfer_progress_widget.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/utils/size_adapter.h"
#include "presentation/views/bundles/archive_page.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_pictures_page.h"
#include "presentation/views/bundles/bundle_tag_widget.h"
#include "presentation/views/bundles/picture_grid_widget.h"
#include "invented_bundles.h"
#include "scene_registry.h"
#include "scene_window.h"

#include <QTimer>

#include <memory>

namespace {
constexpr QSize kWindowSize{1280, 900};

PictureEntity picture(const QString& name, std::optional<bool> broke, std::optional<bool> solved, int daysAgo,
                      bool trashed = false) {
    PictureEntity entity;
    entity.name = name;
    entity.imageUrl = QStringLiteral("https://pictures.invalid/v1/img/pumpe/") + name;
    entity.broke = broke;
    entity.isSolved = solved;
    entity.isTrashed = trashed;
    entity.username = QStringLiteral("Marko Horvat");
    entity.createdAt = QDateTime::currentDateTime().addDays(-daysAgo);
    return entity;
}

QList<PictureEntity> shownPictures() {
    return {
        picture(QStringLiteral("dichtung_riss.jpg"), true, false, 12),
        picture(QStringLiteral("lager_spiel.jpg"), true, std::nullopt, 4),
        picture(QStringLiteral("pumpe_front.jpg"), false, std::nullopt, 12),
        picture(QStringLiteral("typenschild.jpg"), false, std::nullopt, 12),
        picture(QStringLiteral("flansch_neu.jpg"), true, true, 30),
        picture(QStringLiteral("kabel_schaden.jpg"), true, false, 2, true),
        picture(QStringLiteral("anschluss_links.jpg"), false, std::nullopt, 1),
        picture(QStringLiteral("anschluss_rechts_mit_einem_sehr_langen_namen.jpg"), false, std::nullopt, 1),
    };
}

QList<PictureEntity> archivedPictures() {
    return {
        picture(QStringLiteral("unscharf_1.jpg"), false, std::nullopt, 5, true),
        picture(QStringLiteral("unscharf_2.jpg"), false, std::nullopt, 5, true),
        picture(QStringLiteral("doppelt.jpg"), false, std::nullopt, 7, true),
        picture(QStringLiteral("falscher_ordner.jpg"), true, false, 9, true),
    };
}

struct Window {
    QWidget* root = nullptr;
    BundleController* controller = nullptr;
    BundlePicturesPage* page = nullptr;
};

Window bundleWindow() {
    SizeAdapter::instance().setWindowSize(kWindowSize);
    if (auto* auth = ControllerRegistry::instance().find<AuthController>()) {
        UserEntity me;
        me.id = QStringLiteral("1");
        me.username = QStringLiteral("Ana Kovač");
        me.role = UserRole::SUPER_ADMIN;
        auth->currentUser.set(CurrentUser(me));
    }
    Window window;
    window.root = new QWidget;
    window.root->setObjectName(QStringLiteral("ZelmoApp"));
    window.root->setFixedSize(kWindowSize);
    auto& controllers = ControllerRegistry::instance();
    controllers.remove<BundleController>();
    window.controller =
        controllers.put(std::make_unique<BundleController>(inventedBundlesServices(BundleAnswer::bundles)), window.root);
    BundleEntity bundle;
    bundle.name = QStringLiteral("Pumpe Halle 3");
    bundle.hasBroken = true;
    bundle.hasTrashed = true;
    window.controller->bundleHasTrashed.set(true);
    window.page = new BundlePicturesPage(*window.controller, bundle, BundleType::reports);
    // The invented repository answers with no pictures; these stand in for the server's.
    window.controller->bundleImages.update([](auto& map) { map.insert(QStringLiteral("Pumpe Halle 3"), shownPictures()); });
    window.controller->trashedImages.update(
        [](auto& map) { map.insert(QStringLiteral("Pumpe Halle 3"), archivedPictures()); });
    AppDialogs::setHost(window.root);
    WindowPopUpOptions options;
    options.title = bundle.name;
    AppDialogs::openWindowPopUp(window.page, std::move(options));
    return window;
}

QWidget* everyTagAndTwoMarked() {
    Window window = bundleWindow();
    window.page->grid()->toggle(0);
    window.page->grid()->toggle(3);
    AppDialogs::setHost(nullptr);
    return window.root;
}

QWidget* archiveWithSelection() {
    Window window = bundleWindow();
    auto* archive = new ArchivePage(*window.controller, QStringLiteral("Pumpe Halle 3"));
    window.controller->trashedImages.update(
        [](auto& map) { map.insert(QStringLiteral("Pumpe Halle 3"), archivedPictures()); });
    AppDialogs::openWindowPopUp(archive, {});
    archive->grid()->toggle(2);
    archive->grid()->toggle(0);
    AppDialogs::setHost(nullptr);
    return window.root;
}

// The pointer on the solve button: its label unfolds readable.
QWidget* solveHovered() {
    Window window = bundleWindow();
    AppDialogs::setHost(nullptr);
    BundlePicturesPage* page = window.page;
    QTimer::singleShot(200, page, [page] {
        if (auto* solve = page->findChild<BundleTagWidget*>(QStringLiteral("solveBundleButton")))
            SceneWindow::hoverUnfolded(solve->hovered());
    });
    return window.root;
}

// The panel of a transfer that got `done` of `total`; the transfer lives as long as the scene.
QWidget* progress(const char* titleKey, TransferProgressWidget::Unit unit, qint64 done, qint64 total) {
    Window window = bundleWindow();
    auto transfer = std::make_shared<TransferControl>();
    auto* panel = new TransferProgressWidget::Presentation(TransferProgressWidget::present(QString::fromLatin1(titleKey), transfer, unit));
    QObject::connect(window.root, &QObject::destroyed, [panel, transfer] { delete panel; });
    transfer->report(done, total);
    AppDialogs::setHost(nullptr);
    return window.root;
}

static const bool registered =
    SceneRegistry::add({QStringLiteral("bundle_window_tags"), everyTagAndTwoMarked, 600}) &&
    SceneRegistry::add({QStringLiteral("bundle_window_archive"), archiveWithSelection, 600}) &&
    SceneRegistry::add({QStringLiteral("bundle_window_solve_hover"), solveHovered, 900}) &&
    SceneRegistry::add({QStringLiteral("bundle_window_upload_progress"),
                        [] { return progress("uploading_pictures", TransferProgressWidget::Unit::Bytes, 1258291, 3565158); },
                        600}) &&
    SceneRegistry::add({QStringLiteral("bundle_window_zip_progress"),
                        [] { return progress("downloading_zip", TransferProgressWidget::Unit::Count, 23, 60); }, 600});
} // namespace
