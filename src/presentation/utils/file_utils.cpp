#include "presentation/utils/file_utils.h"

#include "presentation/localization/localization.h"
#include "presentation/utils/media_intake.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace {
FileUtils::ImagePicker& imagePicker() {
    static FileUtils::ImagePicker picker;
    return picker;
}
} // namespace

QStringList FileUtils::selectImagesFromDirectory(QWidget* parent) {
    const ImagePicker& picker = imagePicker();
    return picker ? picker(parent) : nativeImagePicker(parent);
}

void FileUtils::setImagePicker(ImagePicker picker) {
    imagePicker() = std::move(picker);
}

QStringList FileUtils::nativeImagePicker(QWidget* parent) {
    const QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileDialog::getOpenFileNames(parent, translate("add_media"), start, MediaIntake::pickerFilter());
}
