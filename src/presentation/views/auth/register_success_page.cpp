#include "presentation/views/auth/register_success_page.h"

#include "core/controller_registry.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// The check picture on a white disc, drawn at twice the size for sharp screens.
QPixmap checkCircle() {
    const int side = RegisterSuccessPage::circleDiameter;
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(0, 0, side, side));
    const qreal icon = side * 0.55;
    AppSvg::checkIcon(AppColors::brandYellow)
        .paint(painter, QRectF((side - icon) / 2, (side - icon) / 2, icon, icon));
    return pixmap;
}
} // namespace

RegisterSuccessPage::RegisterSuccessPage(const QString& username, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("registerSuccessPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_username = new QLabel(username, this);
    m_username->setObjectName(QStringLiteral("registeredUsername"));
    m_username->setTextFormat(Qt::PlainText);
    m_username->setAlignment(Qt::AlignCenter);
    m_username->setWordWrap(true);
    TextStyles::apply(m_username, TextStyles::avenir40());
    layout->addWidget(m_username);
    layout->addSpacing(24);

    auto* check = new QLabel(this);
    check->setObjectName(QStringLiteral("successCheck"));
    check->setPixmap(checkCircle());
    check->setFixedSize(circleDiameter, circleDiameter);
    layout->addWidget(check, 0, Qt::AlignHCenter);
    layout->addSpacing(24);

    m_message = new QLabel(this);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    TextStyles::apply(m_message, TextStyles::avenir20());
    layout->addWidget(m_message);
    layout->addSpacing(32);

    m_ok = new SimpleButtonWidget({.onTap =
                                       [] {
                                           auto* app = ControllerRegistry::instance().find<AppController>();
                                           if (!app)
                                               return;
                                           // The mode first: the page rebuilds when the flag changes.
                                           app->isRegisterMode = false;
                                           app->registrationSucceeded.set(false);
                                       },
                                   .color = Qt::black,
                                   .textColor = Qt::white,
                                   .width = buttonWidth},
                                  this);
    m_ok->setObjectName(QStringLiteral("successOkButton"));
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
    retranslate();
}

void RegisterSuccessPage::retranslate() {
    m_message->setText(translate("register_successfully"));
    m_ok->setLabel(translate("ok"));
}

void RegisterSuccessPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
