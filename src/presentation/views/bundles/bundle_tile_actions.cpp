#include "presentation/views/bundles/bundle_tile_actions.h"

#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_pictures_page.h"

#include <QLabel>

BundleTileActions::BundleTileActions(BundleController& controller, QObject* parent)
    : QObject(parent), m_controller(&controller) {
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] { retranslate(); });
}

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
    if (!m_controller || m_confirm)
        return;
    QPointer<BundleTileActions> self(this);
    const QString name = bundle.name;
    auto* confirm = new DeleteConfirmWidget(
        [self, name](QPointer<DeleteConfirmWidget> asking) {
            if (self)
                confirmDelete(self, std::move(asking), name);
        },
        translate("are_you_sure_folder"));
    confirm->setObjectName(QStringLiteral("deleteBundleConfirm"));
    m_confirm = confirm;
    AppDialogs::openSimpleDialog(confirm);
}

QCoro::Task<> BundleTileActions::confirmDelete(QPointer<BundleTileActions> self,
                                               QPointer<DeleteConfirmWidget> confirm, QString bundleName) {
    if (!self || !self->m_controller || self->m_deleting)
        co_return;
    self->m_deleting = true;
    QPointer<BundleController> controller = self->m_controller;
    QCoro::Task<QString> removal = controller->removeBundle(bundleName);
    const QString failureKey = co_await std::move(removal);
    if (self)
        self->m_deleting = false;
    if (!failureKey.isEmpty()) {
        // The question stays, so the user can try again or go back.
        AppDialogs::showServerError(failureKey);
        co_return;
    }
    if (confirm)
        confirm->closeDialog();
    if (controller)
        controller->refreshBundles();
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

void BundleTileActions::retranslate() {
    if (m_confirm)
        m_confirm->questionLabel()->setText(translate("are_you_sure_folder"));
}

DeleteConfirmWidget* BundleTileActions::confirmation() const {
    return m_confirm;
}
