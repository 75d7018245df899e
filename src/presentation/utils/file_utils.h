#pragma once

#include "models/modules/bundle/picture_entity.h"

#include <QCoroTask>
#include <QList>
#include <QStandardPaths>
#include <QStringList>
#include <functional>

class QWidget;

// The file operations of the screens that go through the desktop's own pickers.
class FileUtils {
public:
    // What stands in for the native picker: the chosen paths, empty when cancelled.
    using ImagePicker = std::function<QStringList(QWidget* parent)>;
    // What stands in for the native folder picker: the chosen folder, empty when cancelled.
    using FolderPicker = std::function<QString(QWidget* parent)>;

    // The native picker for picture files, several at once; the chosen paths in the order the
    // picker gives them, empty when cancelled. The picker runs its own event loop: callers check
    // that they still exist afterwards.
    static QStringList selectImagesFromDirectory(QWidget* parent);

    // Replaces the picker (tests never open a real one); an empty one restores the native picker.
    static void setImagePicker(ImagePicker picker);
    static QStringList nativeImagePicker(QWidget* parent);

    // Replaces the folder picker (tests); an empty one restores the native picker.
    static void setFolderPicker(FolderPicker picker);
    // The native folder picker titled "pick_folder"; empty when cancelled. Runs its own event loop.
    static QString nativeFolderPicker(QWidget* parent);

    // The folder a picker opens on: the user's folder of that kind when it exists, else its
    // nearest existing parent, else the home folder. A picker handed a folder that does not
    // exist opens somewhere else and types the missing folder's name into its name field.
    static QString pickerStart(QStandardPaths::StandardLocation kind);

    // Choose a folder, show the progress (cancellable), write the file without replacing any; a
    // short note names the written file. The written path; empty when the picker or the transfer
    // was cancelled, when `parent` went away while the picker was open, or when it failed (the
    // failure is shown). A bundle without pictures asks for no folder: it says so instead.
    static QCoro::Task<QString> downloadBundleAsZip(QWidget* parent, QString bundleName,
                                                    QList<PictureEntity> pictures);
    static QCoro::Task<QString> downloadBundleAsPdf(QWidget* parent, QString bundleName);

    // The picture's original bytes as a file on the clipboard plus the decoded image; false on
    // failure (shown).
    static QCoro::Task<bool> copyImageToClipboardUsingUrl(QString url);
};
