#include "presentation/views/bundles/bundle_tile_actions.h"

#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/delete_confirm_flow.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_pictures_page.h"

namespace {
QCoro::Task<QString> removeBundle(QPointer<BundleController> controller, QString name) {
    if (!controller)
        co_return QStringLiteral("something_went_wrong");
    co_return co_await controller->removeBundle(name);
}
} // namespace

BundleTileActions::BundleTileActions(BundleController& controller, QObject* parent)
    : QObject(parent), m_controller(&controller), m_delete(new DeleteConfirmFlow(this)) {}

void BundleTileActions::open(const BundleEntity& bundle) {
    if (!m_controller)
        return;
    m_controller->bundleHasTrashed.set(bundle.hasTrashed);
    m_controller->bundleSolved = false;
    QPointer<BundleController> controller = m_controller;
    auto* page = new BundlePicturesPage(*controller, bundle, BundleType::reports);
    QPointer<BundlePicturesPage> window(page);
    WindowPopUpOptions options;
    options.title = bundle.name;
    options.textEditingController = controller->renameController();
    // A rename from the title tab keeps the window open; every later action uses the new name.
    options.onNewNameApply = [controller, window] {
        if (controller && window)
            window->renameFromTitle(controller->renameController()->text());
    };
    options.onAddedFiles = [window](const QStringList& files) {
        if (window)
            window->addFiles(files);
    };
    AppDialogs::openWindowPopUp(page, std::move(options));
}

void BundleTileActions::askToDelete(const BundleEntity& bundle) {
    if (!m_controller)
        return;
    QPointer<BundleController> controller = m_controller;
    const QString name = bundle.name;
    m_delete->ask(
        QStringLiteral("are_you_sure_folder"),
        [controller, name] { return removeBundle(controller, name); },
        [controller] {
            if (controller)
                controller->refreshBundles();
        },
        QStringLiteral("deleteBundleConfirm"));
}

void BundleTileActions::createBundle() {
    QPointer<BundleController> controller = m_controller;
    // The new bundle is there once its pictures were uploaded; the list shows it then.
    std::function<void()> onDone = [controller] {
        if (controller)
            controller->refreshBundles();
    };
    AppDialogs::openCreateBundleName(std::move(onDone));
}

DeleteConfirmWidget* BundleTileActions::confirmation() const {
    return m_delete->confirmation();
}
