#pragma once

#include <QStringList>
#include <functional>

class QWidget;

// The file operations of the screens that go through the desktop's own pickers.
class FileUtils {
public:
    // What stands in for the native picker: the chosen paths, empty when cancelled.
    using ImagePicker = std::function<QStringList(QWidget* parent)>;

    // The native picker for picture files, several at once; the chosen paths in the order the
    // picker gives them, empty when cancelled. The picker runs its own event loop: callers check
    // that they still exist afterwards.
    static QStringList selectImagesFromDirectory(QWidget* parent);

    // Replaces the picker (tests never open a real one); an empty one restores the native picker.
    static void setImagePicker(ImagePicker picker);
    static QStringList nativeImagePicker(QWidget* parent);
};
