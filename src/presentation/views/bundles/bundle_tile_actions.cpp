#include "presentation/views/bundles/bundle_tile_actions.h"

#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_window_placeholder.h"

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
    const QString name = bundle.name;
    WindowPopUpOptions options;
    options.title = name;
    options.textEditingController = controller->renameController();
    options.onNewNameApply = [controller, name] {
        if (!controller)
            return;
        QPointer<BundleController> owner = controller;
        controller->renameBundle(
            name, controller->renameController()->text(), [](const QString& message) { AppDialogs::showServerError(message); },
            [owner] {
                if (owner)
                    owner->refreshBundles();
            });
    };
    options.onAddedFiles = [controller, name](const QStringList& files) { addFiles(controller, name, files); };
    AppDialogs::openWindowPopUp(new BundleWindowPlaceholder(name), std::move(options));
}

QCoro::Task<> BundleTileActions::addFiles(QPointer<BundleController> controller, QString bundleName,
                                          QStringList files) {
    if (!controller)
        co_return;
    QCoro::Task<QString> upload = controller->uploadPictures(bundleName, files);
    const QString failureKey = co_await std::move(upload);
    if (!failureKey.isEmpty())
        AppDialogs::showServerError(failureKey);
    if (!controller)
        co_return;
    co_await controller->getImages(bundleName);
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
