#pragma once

#include "models/modules/user/user_entity.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class AuthorizedImage;
class RoundIconWidget;

// The picture editor of the user editor: a circle 153 across with the picture picked here,
// else the user's profile picture, else the avatar placeholder; the camera button under its
// lower edge opens the native picker for one image file. A picked file is shown at once and
// handed to the callback; cancelling the picker changes nothing.
class UserEditAvatarWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int circleSize = 153;
    static constexpr int cameraSize = 40;
    static const QColor groundColor;

    // Asks for one image file; an empty text when the person cancelled.
    using FilePicker = std::function<QString(QWidget* parent)>;
    // The native dialog; tests put a picker of their own in its place.
    static void setFilePicker(FilePicker picker);
    static QString nativeFilePicker(QWidget* parent);

    UserEditAvatarWidget(std::optional<UserEntity> user, std::function<void(const QString& file)> onPicked,
                         QWidget* parent = nullptr);

    // Opens the picker, as the camera button does.
    void pickImage();

    // The file picked here, if any.
    std::optional<QString> image() const { return m_image; }
    // The user's picture while no file was picked and the user has one; else nullptr.
    AuthorizedImage* picture() const { return m_picture; }
    RoundIconWidget* cameraButton() const { return m_camera; }
    bool showsPlaceholder() const { return !m_image && !m_picture; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect circleRect() const;
    void retranslate();

    std::function<void(const QString&)> m_onPicked;
    std::optional<QString> m_image;
    QImage m_picked;
    AuthorizedImage* m_picture = nullptr;
    RoundIconWidget* m_camera = nullptr;
};
