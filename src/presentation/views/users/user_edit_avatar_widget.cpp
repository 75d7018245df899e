#include "presentation/views/users/user_edit_avatar_widget.h"

#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/authorized_image.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QFileDialog>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStandardPaths>

namespace {
constexpr int kCameraMargin = 9;

UserEditAvatarWidget::FilePicker& picker() {
    static UserEditAvatarWidget::FilePicker current = &UserEditAvatarWidget::nativeFilePicker;
    return current;
}
} // namespace

const QColor UserEditAvatarWidget::groundColor = AppColors::paleGrey;

void UserEditAvatarWidget::setFilePicker(FilePicker filePicker) {
    picker() = filePicker ? std::move(filePicker) : FilePicker(&UserEditAvatarWidget::nativeFilePicker);
}

QString UserEditAvatarWidget::nativeFilePicker(QWidget* parent) {
    // The kinds of picture the server takes.
    const QString filter = QStringLiteral("(*.jpg *.jpeg *.png *.bmp *.gif)");
    return QFileDialog::getOpenFileName(parent, translate("choose_profile_picture"),
                                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                        filter);
}

UserEditAvatarWidget::UserEditAvatarWidget(std::optional<UserEntity> user,
                                           std::function<void(const QString&)> onPicked, QWidget* parent)
    : QWidget(parent), m_onPicked(std::move(onPicked)) {
    setObjectName(QStringLiteral("userEditAvatar"));
    setFixedSize(sizeHint());
    const std::optional<QString> url = user ? user->profilePicture : std::nullopt;
    if (url && !url->isEmpty()) {
        m_picture = new AuthorizedImage(*url, ImageFit::cover, ImageQuality::medium, this);
        m_picture->setObjectName(QStringLiteral("userEditPicture"));
        m_picture->setCircular(true);
        m_picture->setGeometry(circleRect());
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_camera = new RoundIconWidget({AppSvg::takePhotoIcon(), [this] { pickImage(); }, std::nullopt}, cameraSize,
                                   kCameraMargin, this);
    m_camera->setObjectName(QStringLiteral("userEditCamera"));
    // Under the circle, across its lower edge.
    m_camera->move((width() - cameraSize) / 2, circleSize - cameraSize / 2);
    m_camera->raise();
    retranslate();
}

QSize UserEditAvatarWidget::sizeHint() const {
    return {circleSize, circleSize + cameraSize / 2};
}

QRect UserEditAvatarWidget::circleRect() const {
    return {(width() - circleSize) / 2, 0, circleSize, circleSize};
}

void UserEditAvatarWidget::pickImage() {
    QPointer<UserEditAvatarWidget> self(this);
    const QString file = picker()(window());
    // The native dialog runs its own event loop: the editor may have closed meanwhile.
    if (!self || file.isEmpty())
        return;
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > 4 * circleSize)
        reader.setScaledSize(size.scaled(4 * circleSize, 4 * circleSize, Qt::KeepAspectRatioByExpanding));
    const QImage image = reader.read();
    if (image.isNull()) {
        // Nothing the server would take either; the picture stays as it was.
        AppDialogs::showServerError(QStringLiteral("apiError_unsupported_file_type"));
        return;
    }
    m_image = file;
    m_picked = image;
    delete m_picture;
    m_picture = nullptr;
    update();
    if (m_onPicked)
        m_onPicked(file);
}

void UserEditAvatarWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(circleRect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(groundColor);
    painter.drawEllipse(circle);
    if (m_picture)
        return;
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.setClipPath(clip);
    if (!m_picked.isNull()) {
        // Covering the circle, centred.
        const QSizeF scaled = QSizeF(m_picked.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(), scaled);
        target.moveCenter(circle.center());
        painter.drawImage(target, m_picked);
        return;
    }
    AppSvg::userAvatarPlaceholder(SvgPicture::Fit::Cover).paint(painter, circle);
}

void UserEditAvatarWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void UserEditAvatarWidget::retranslate() {
    m_camera->setToolTip(translate("choose_profile_picture"));
    m_camera->setAccessibleName(translate("choose_profile_picture"));
}
