#pragma once

#include "models/common/image_quality.h"
#include "models/modules/user/user_role.h"

#include <QWidget>
#include <optional>

class AuthorizedImage;

// A user's round picture with a ring coloured by role: the profile picture through the
// authorised image loader (covering, clipped to the circle), or the avatar placeholder when
// the user has none.
class UserAvatarWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int ringWidth = 4;

    UserAvatarWidget(int diameter, ImageQuality quality, QWidget* parent = nullptr);

    void setUser(std::optional<UserRole> role, std::optional<QString> pictureUrl);
    std::optional<UserRole> role() const { return m_role; }
    QColor ringColor() const;
    // The picture shown, or nullptr while the placeholder is.
    AuthorizedImage* picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect innerRect() const;

    ImageQuality m_quality;
    std::optional<UserRole> m_role;
    AuthorizedImage* m_picture = nullptr;
};
