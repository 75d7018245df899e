#include "presentation/views/auth/auth_page.h"

#include "core/app_identity.h"
#include "core/controller_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/svg_icon_widget.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/utils/window_utils.h"
#include "presentation/views/auth/auth_background_widget.h"
#include "presentation/views/auth/edit_hostname_dialog.h"
#include "presentation/views/auth/login_page.h"
#include "presentation/views/auth/register_page.h"
#include "presentation/views/auth/register_success_page.h"
#include "presentation/views/auth/switcher_widget.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kPanelPaddingX = 40;
constexpr int kPanelPaddingTop = 44;
constexpr int kWelcomeGap = 22;
constexpr int kSwitcherGap = 10;
constexpr int kLogoBottom = 48;
const QSize kLogoSize{140, 36};
} // namespace

AuthPage::AuthPage(QWidget* parent)
    : BasePage([](QWidget* page) { return new AuthBackgroundWidget(nullptr, page); }, parent) {
    setObjectName(QStringLiteral("AuthPage"));
    m_background = static_cast<AuthBackgroundWidget*>(content());
    buildPanel();

    auto* app = ControllerRegistry::instance().find<AppController>();
    if (app)
        connect(&app->registrationSucceeded, &ObservableBase::changed, this, &AuthPage::scheduleRebuild);

    if (!AppIdentity::current().isRelease()) {
        m_hostnameButton = new RoundIconWidget({.icon = AppSvg::settings(Qt::white),
                                                .onTap = [this] { openEditHostname(); },
                                                .color = Qt::black},
                                               hostnameButtonSize, 16, this);
        m_hostnameButton->setObjectName(QStringLiteral("hostnameButton"));
        m_hostnameButton->move(hostnameButtonMargin, hostnameButtonMargin);
        m_hostnameButton->raise();
    }

    if (app)
        app->applyStoredHostname();

    // Once the page sits in the window, the window is toggled between maximised and restored.
    QTimer::singleShot(0, this, [this] {
        if (window() != this)
            WindowUtils::toggleMaximized(window());
    });
}

SwitcherWidget* AuthPage::switcher() const {
    return m_switcher;
}

LoginPage* AuthPage::loginPage() const {
    return m_login;
}

RegisterPage* AuthPage::registerPage() const {
    return m_register;
}

RegisterSuccessPage* AuthPage::successPage() const {
    return m_success;
}

void AuthPage::buildPanel() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("authPanel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(kPanelPaddingX, kPanelPaddingTop, kPanelPaddingX, kLogoBottom);
    layout->setSpacing(0);

    m_welcome = new QLabel(translate("welcome"), panel);
    m_welcome->setObjectName(QStringLiteral("welcomeText"));
    m_welcome->setAlignment(Qt::AlignCenter);
    TextStyles::apply(m_welcome, TextStyles::avenir20());
    layout->addWidget(m_welcome);
    layout->addSpacing(kWelcomeGap);

    m_bodySlot = new QVBoxLayout;
    m_bodySlot->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_bodySlot);
    layout->addStretch(1);

    auto* logo = new SvgIconWidget(AppSvg::zelmoLogoWhite(), kLogoSize, panel);
    logo->setObjectName(QStringLiteral("authLogo"));
    logo->setFixedSize(kLogoSize);
    layout->addWidget(logo, 0, Qt::AlignHCenter);

    m_background->setChild(panel);
    rebuild();
}

void AuthPage::scheduleRebuild() {
    // Like a redraw: once, after the current event, so that whoever changed the state (a
    // form that is being replaced, among others) finishes first.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QMetaObject::invokeMethod(this, &AuthPage::rebuild, Qt::QueuedConnection);
}

void AuthPage::rebuild() {
    m_rebuildPending = false;
    auto* app = ControllerRegistry::instance().find<AppController>();
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_login = nullptr;
    m_register = nullptr;
    m_success = nullptr;
    m_switcher = nullptr;
    m_formSlot = layout;

    if (app && app->registrationSucceeded.get()) {
        m_success = new RegisterSuccessPage(m_registeredUsername, body);
        layout->addWidget(m_success);
    } else {
        // A new switcher starts in the login position, whatever form it sits above.
        m_switcher = new SwitcherWidget(
            [this](bool isSignUp) {
                if (auto* controller = ControllerRegistry::instance().find<AppController>())
                    controller->isRegisterMode = isSignUp;
                showForm();
            },
            body);
        layout->addWidget(m_switcher, 0, Qt::AlignHCenter);
        layout->addSpacing(kSwitcherGap);
        showForm();
    }
    m_body = body;
    m_bodySlot->addWidget(body);
    body->show();
}

void AuthPage::showForm() {
    if (!m_formSlot)
        return;
    for (QWidget* old : {static_cast<QWidget*>(m_login), static_cast<QWidget*>(m_register)}) {
        if (old) {
            m_formSlot->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
    }
    m_login = nullptr;
    m_register = nullptr;
    auto* app = ControllerRegistry::instance().find<AppController>();
    QWidget* parent = m_formSlot->parentWidget();
    if (app && app->isRegisterMode) {
        // The form may report a registration after it was replaced, so it must not hold
        // on to this page unchecked.
        m_register = new RegisterPage(
            [self = QPointer<AuthPage>(this)](const QString& username) {
                if (self)
                    self->onRegistered(username);
            },
            parent);
        m_formSlot->addWidget(m_register);
    } else {
        m_login = new LoginPage(parent);
        m_formSlot->addWidget(m_login);
    }
}

void AuthPage::onRegistered(const QString& username) {
    m_registeredUsername = username;
    scheduleRebuild();
}

void AuthPage::openEditHostname() {
    QPointer<AuthPage> self(this);
    AppDialogs::openSimpleDialog(new EditHostnameDialog([self](const QString&) {
                                     if (self)
                                         self->update();
                                 }),
                                 {.wrapContent = false});
}

void AuthPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && m_welcome)
        m_welcome->setText(translate("welcome"));
    BasePage::changeEvent(event);
}
