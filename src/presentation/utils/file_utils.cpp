#include "presentation/utils/file_utils.h"

#include "core/transfer_control.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/transfer_progress_widget.h"
#include "presentation/common_widgets/ui_utils.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/bundle_pdf_download.h"
#include "presentation/utils/bundle_zip_download.h"
#include "presentation/utils/clipboard_picture.h"
#include "presentation/utils/media_intake.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace {
FileUtils::ImagePicker& imagePicker() {
    static FileUtils::ImagePicker picker;
    return picker;
}

FileUtils::FolderPicker& folderPicker() {
    static FileUtils::FolderPicker picker;
    return picker;
}

// Where a short note about a finished action shows: inside the topmost open dialog (a note on
// the window below it would be hidden under the dialog), else on the window of `context`.
QWidget* noteHost(QWidget* context) {
    const QList<DialogRoute*> dialogs = AppDialogs::openDialogs();
    if (!dialogs.isEmpty())
        return dialogs.last();
    return context ? context : AppDialogs::host();
}

// Asks for a folder, runs `run(folder, transfer)` under the progress panel and reports how it
// ended. `run` yields an outcome with `path`, `error` and `cancelled`.
template <typename Run>
QCoro::Task<QString> saveIntoChosenFolder(QWidget* parent, QString titleKey,
                                          TransferProgressWidget::Unit unit, Run run) {
    const QPointer<QWidget> caller(parent);
    const QString folder = folderPicker() ? folderPicker()(parent) : FileUtils::nativeFolderPicker(parent);
    // The picker ran an event loop: the screen that asked may have closed meanwhile.
    if (folder.isEmpty() || (parent && !caller))
        co_return QString();

    const auto transfer = std::make_shared<TransferControl>();
    TransferProgressWidget::Presentation panel = TransferProgressWidget::present(titleKey, transfer, unit);
    auto running = run(folder, transfer);
    const auto outcome = co_await std::move(running);
    panel.close();

    if (outcome.cancelled)
        co_return QString();
    if (outcome.path.isEmpty()) {
        AppDialogs::showServerError(outcome.error);
        co_return QString();
    }
    UiUtils::showSuccessSnackbar(noteHost(caller),
                                 translate("saved_to").arg(QDir::toNativeSeparators(outcome.path)));
    co_return outcome.path;
}
} // namespace

QStringList FileUtils::selectImagesFromDirectory(QWidget* parent) {
    const ImagePicker& picker = imagePicker();
    return picker ? picker(parent) : nativeImagePicker(parent);
}

void FileUtils::setImagePicker(ImagePicker picker) {
    imagePicker() = std::move(picker);
}

QString FileUtils::pickerStart(QStandardPaths::StandardLocation kind) {
    QString folder = QStandardPaths::writableLocation(kind);
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    return QFileInfo(folder).isDir() ? QDir(folder).absolutePath() : QDir::homePath();
}

QStringList FileUtils::nativeImagePicker(QWidget* parent) {
    const QString start = pickerStart(QStandardPaths::PicturesLocation);
    return QFileDialog::getOpenFileNames(parent, translate("add_media"), start, MediaIntake::pickerFilter());
}

void FileUtils::setFolderPicker(FolderPicker picker) {
    folderPicker() = std::move(picker);
}

QString FileUtils::nativeFolderPicker(QWidget* parent) {
    const QString start = pickerStart(QStandardPaths::DownloadLocation);
    return QFileDialog::getExistingDirectory(parent, translate("pick_folder"), start);
}

QCoro::Task<QString> FileUtils::downloadBundleAsZip(QWidget* parent, QString bundleName,
                                                    QList<PictureEntity> pictures) {
    // An archive of nothing is no copy of the bundle: the user hears why instead of a success.
    if (pictures.isEmpty()) {
        AppDialogs::showServerError(translate("no_pictures_to_save"));
        co_return QString();
    }
    const auto run = [bundleName, pictures](QString folder, std::shared_ptr<TransferControl> transfer) {
        return BundleZipDownload::run(std::move(folder), bundleName, pictures, std::move(transfer));
    };
    QCoro::Task<QString> saving =
        saveIntoChosenFolder(parent, QStringLiteral("downloading_zip"), TransferProgressWidget::Unit::Count, run);
    co_return co_await std::move(saving);
}

QCoro::Task<QString> FileUtils::downloadBundleAsPdf(QWidget* parent, QString bundleName) {
    const auto run = [bundleName](QString folder, std::shared_ptr<TransferControl> transfer) {
        return BundlePdfDownload::run(std::move(folder), bundleName, std::move(transfer));
    };
    return saveIntoChosenFolder(parent, QStringLiteral("downloading_pdf"),
                                TransferProgressWidget::Unit::Bytes, run);
}

QCoro::Task<bool> FileUtils::copyImageToClipboardUsingUrl(QString url) {
    QCoro::Task<bool> copying = ClipboardPicture::copy(std::move(url));
    if (!co_await std::move(copying)) {
        AppDialogs::showServerError(QStringLiteral("something_went_wrong"));
        co_return false;
    }
    UiUtils::showSuccessSnackbar(noteHost(nullptr), translate("copied_to_clipboard"));
    co_return true;
}
