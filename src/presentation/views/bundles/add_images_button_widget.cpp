#include "presentation/views/bundles/add_images_button_widget.h"

#include "core/transfer_control.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/snackbar_widget.h"
#include "presentation/common_widgets/transfer_progress_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/utils/file_utils.h"
#include "presentation/utils/media_intake.h"
#include "presentation/views/bundles/bundle_controller.h"

#include <memory>

namespace {
const QColor kGround = AppColors::paleGrey;
const QColor kMessageGround = AppColors::darkGrey;
} // namespace

AddImagesButtonWidget::AddImagesButtonWidget(BundleController& controller, std::function<QString()> bundleName,
                                             QWidget* parent)
    : RoundIconWidget({AppSvg::plus(), {}, kGround}, std::nullopt, std::nullopt, parent), m_controller(&controller),
      m_bundleName(std::move(bundleName)) {
    setObjectName(QStringLiteral("addImagesButton"));
}

void AddImagesButtonWidget::activate() {
    if (m_uploading)
        return;
    QPointer<AddImagesButtonWidget> self(this);
    const QStringList picked = FileUtils::selectImagesFromDirectory(window());
    // The picker ran its own event loop: the window may have closed meanwhile.
    if (!self || picked.isEmpty())
        return;
    upload(picked);
}

void AddImagesButtonWidget::upload(QStringList files) {
    if (m_uploading || files.isEmpty())
        return;
    send(QPointer<AddImagesButtonWidget>(this), std::move(files));
}

QCoro::Task<> AddImagesButtonWidget::send(QPointer<AddImagesButtonWidget> self, QStringList files) {
    const MediaIntake::Sorted sorted = MediaIntake::sort(files);
    if (!sorted.leftOut.isEmpty() && self)
        new SnackbarWidget(self->window(), MediaIntake::leftOutMessage(sorted.leftOut), kMessageGround, Qt::white);
    if (!self || !self->m_controller || sorted.pictures.isEmpty())
        co_return;
    QPointer<BundleController> controller = self->m_controller;
    const QString bundleName = self->m_bundleName();
    auto transfer = std::make_shared<TransferControl>();
    self->m_uploading = true;
    self->setEnabled(false);
    TransferProgressWidget::Presentation panel =
        TransferProgressWidget::present(QStringLiteral("uploading_pictures"), transfer, TransferProgressWidget::Unit::Bytes);
    QCoro::Task<QString> upload = controller->uploadPictures(bundleName, sorted.pictures, transfer);
    const QString failureKey = co_await std::move(upload);
    panel.close();
    if (self) {
        self->m_uploading = false;
        self->setEnabled(true);
    }
    if (!failureKey.isEmpty() && !transfer->isCancelled())
        AppDialogs::showServerError(failureKey);
    if (!controller)
        co_return;
    co_await controller->getImages(bundleName);
}
