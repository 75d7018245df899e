// The bundles screen from invented bundles (no server): the grid with its state tags, a search
// with the matches in bold, the delete question, the empty list, a search without result and a
// first page that could not be loaded. Folder pictures need a server and are not shown here.
#include "core/controller_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/appbar_with_search.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/utils/size_adapter.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_tile_actions.h"
#include "presentation/views/bundles/bundles_list_widget.h"
#include "presentation/views/bundles/bundles_page.h"
#include "presentation/views/bundles/filter_controller.h"
#include "invented_bundles.h"
#include "scene_registry.h"

#include <QLineEdit>
#include <functional>

namespace {
constexpr QSize kPageSize{1008, 1024};

BundlesPage* bundlesPage(QWidget*& root, BundleAnswer answer) {
    SizeAdapter::instance().setWindowSize(QSize(1440, 1024));
    if (auto* auth = ControllerRegistry::instance().find<AuthController>()) {
        UserEntity me;
        me.id = QStringLiteral("1");
        me.username = QStringLiteral("Ana Kovač");
        me.role = UserRole::SUPER_ADMIN;
        auth->currentUser.set(CurrentUser(me));
    }
    root = new QWidget;
    root->setObjectName(QStringLiteral("ZelmoApp"));
    root->setFixedSize(kPageSize);
    auto& controllers = ControllerRegistry::instance();
    controllers.remove<BundleController>();
    controllers.remove<FilterController>();
    controllers.put(std::make_unique<BundleController>(inventedBundlesServices(answer)), root);
    controllers.put(std::make_unique<FilterController>(), root);
    auto* page = new BundlesPage(BundleType::reports, root);
    page->setGeometry(QRect(QPoint(0, 0), kPageSize));
    return page;
}

void search(BundlesPage* page, const QString& text) {
    page->appbar()->searchField()->lineEdit()->setText(text);
    page->controller()->submitSearch(text);
}

// The screen over `answer`, with `then` done to it before it is captured.
QWidget* scene(BundleAnswer answer, const std::function<void(QWidget* root, BundlesPage* page)>& then = {}) {
    QWidget* root = nullptr;
    BundlesPage* page = bundlesPage(root, answer);
    if (then)
        then(root, page);
    return root;
}

void askToDelete(QWidget* root, BundlesPage* page) {
    BundleEntity bundle;
    bundle.name = QStringLiteral("Pumpe Halle 3");
    AppDialogs::setHost(root);
    page->actions()->askToDelete(bundle);
    AppDialogs::setHost(nullptr);
}

static const bool registered =
    SceneRegistry::add({QStringLiteral("bundles_grid"), [] { return scene(BundleAnswer::bundles); }, 400}) &&
    SceneRegistry::add({QStringLiteral("bundles_search"),
                        [] {
                            return scene(BundleAnswer::bundles, [](QWidget*, BundlesPage* page) {
                                search(page, QStringLiteral("pumpe"));
                            });
                        },
                        400}) &&
    SceneRegistry::add({QStringLiteral("bundles_delete"), [] { return scene(BundleAnswer::bundles, askToDelete); },
                        600}) &&
    SceneRegistry::add({QStringLiteral("bundles_empty"), [] { return scene(BundleAnswer::nothing); }, 400}) &&
    SceneRegistry::add({QStringLiteral("bundles_no_result"),
                        [] {
                            return scene(BundleAnswer::bundles, [](QWidget*, BundlesPage* page) {
                                search(page, QStringLiteral("zzz"));
                            });
                        },
                        400}) &&
    SceneRegistry::add({QStringLiteral("bundles_failure"), [] { return scene(BundleAnswer::failure); }, 400});
} // namespace
