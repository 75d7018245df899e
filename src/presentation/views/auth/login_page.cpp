#include "presentation/views/auth/login_page.h"

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/views/auth/auth_submit_button.h"
#include "presentation/views/auth/auth_text_field.h"
#include "presentation/views/auth/cool_down_timer.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
CoolDownTimer::Config loginCoolDown() {
    return {.startKey = SettingsKeys::dateTime,
            .clearedKeys = {SettingsKeys::loginCounter, SettingsKeys::dateTime},
            .seconds = LoginPage::coolDownSeconds,
            .text = [](int left) {
                return translate("repeat_after") + QLatin1Char(' ') + QString::number(left) +
                       QLatin1Char(' ') + translate(left <= 1 ? "second" : "seconds");
            }};
}
} // namespace

LoginPage::LoginPage(QWidget* parent)
    : QWidget(parent), m_settings(ServiceRegistry::instance().get<SettingsStore>()) {
    setObjectName(QStringLiteral("loginPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Enter presses the button only when both fields are filled in.
    const auto submitIfFilled = [this] {
        if (!m_username->text().isEmpty() && !m_password->text().isEmpty())
            onLoginPress();
    };
    m_username = new AuthTextField({.labelKey = QStringLiteral("username"),
                                    .hintKey = QStringLiteral("enter_username"),
                                    .onEditingComplete = submitIfFilled},
                                   this);
    m_username->setObjectName(QStringLiteral("loginUsername"));
    m_password = new AuthTextField({.labelKey = QStringLiteral("password"),
                                    .hintKey = QStringLiteral("enter_password"),
                                    .secret = true,
                                    .onEditingComplete = submitIfFilled,
                                    .onEyeTap =
                                        [this](bool visible) {
                                            m_isPasswordVisible = visible;
                                            refresh();
                                        }},
                                   this);
    m_password->setObjectName(QStringLiteral("loginPassword"));
    m_button = new AuthSubmitButton(
        QStringLiteral("login"), [this] { onLoginPress(); }, this);
    m_button->setObjectName(QStringLiteral("loginButton"));

    m_coolDown = new QLabel(this);
    m_coolDown->setObjectName(QStringLiteral("loginCoolDown"));
    m_coolDown->setAlignment(Qt::AlignCenter);
    TextStyles::apply(m_coolDown, TextStyles::avenir12().bold());
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("loginError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    TextStyles::apply(m_error, TextStyles::avenir11().bold().withColor(AppColors::brokenRed));

    layout->addSpacing(16);
    layout->addWidget(m_username);
    layout->addSpacing(14);
    layout->addWidget(m_password);
    layout->addSpacing(28);
    layout->addWidget(m_button);
    layout->addSpacing(8);
    layout->addWidget(m_coolDown);
    layout->addWidget(m_error);

    setTabOrder(m_username, m_password);
    setTabOrder(m_password, m_button);

    connect(m_username, &AuthTextField::textChanged, this, [this] { refresh(); });
    connect(m_password, &AuthTextField::textChanged, this, [this](const QString& text) {
        m_errorText.clear();
        if (text.isEmpty())
            m_isPasswordVisible = false;
        refresh();
    });
    connect(m_button, &AuthSubmitButton::highlightChanged, this, [this] { refresh(); });

    // A cooldown begun before a restart, or before the form was last closed, goes on.
    connect(&m_coolDownWatch, &CoolDownWatch::changed, this, &LoginPage::refresh);
    m_coolDownWatch.follow(CoolDownTimer::resume(m_settings, loginCoolDown()));
    refresh();
}

LoginPage::~LoginPage() = default;

QString LoginPage::errorText() const {
    return translateIfKey(m_errorText);
}

bool LoginPage::isLoginButtonHighlighted() const {
    return m_button->isHighlighted();
}

void LoginPage::onLoginPress() {
    // One attempt at a time: presses during a sign-in would otherwise each be counted by
    // their own reply and slip past the attempt limit.
    if (m_isLoading)
        return;
    login();
}

QCoro::Task<> LoginPage::login() {
    const std::shared_ptr<SettingsStore> settings = m_settings;
    const int counter = settings->getInt(SettingsKeys::loginCounter).value_or(0);
    if (counter >= allowedAttempts) {
        if (!m_coolDownWatch.isRunning())
            m_coolDownWatch.follow(CoolDownTimer::begin(settings, loginCoolDown()));
        co_return;
    }
    auto* auth = ControllerRegistry::instance().find<AuthController>();
    if (!auth)
        co_return;

    QPointer<LoginPage> self(this);
    m_isLoading = true;
    refresh();
    AuthController::ErrorHandler onError = [self, settings, counter](const QString& message) {
        settings->setInt(SettingsKeys::loginCounter, counter + 1);
        const QString shown = message.trimmed().isEmpty() ? QStringLiteral("something_went_wrong") : message;
        AppDialogs::showServerError(shown);
        if (self)
            self->showError(shown);
    };
    QCoro::Task<bool> attempt = auth->login(m_username->text(), m_password->text(), std::move(onError));
    const bool succeeded = co_await std::move(attempt);

    if (succeeded) {
        settings->remove(SettingsKeys::loginCounter);
        settings->remove(SettingsKeys::dateTime);
        // The sign-in restarted the user stream; its first value is the signed-in account.
        // An administrator has left this page by then; anybody else is told why not.
        if (auto* current = ControllerRegistry::instance().find<AuthController>()) {
            QCoro::Task<std::optional<UserEntity>> first = current->firstUserOfLatestStream();
            const std::optional<UserEntity> user = co_await std::move(first);
            if (user && user->role == UserRole::USER)
                AppDialogs::showServerError(translate("user_not_allowed"));
        }
    }
    if (self) {
        self->m_isLoading = false;
        self->refresh();
    }
}

void LoginPage::showError(const QString& message) {
    m_errorText = message;
    refresh();
}

void LoginPage::refresh() {
    const bool error = !m_errorText.isEmpty();
    m_username->setError(error);
    m_password->setError(error);
    m_password->setTextVisible(m_isPasswordVisible);
    m_button->setLoading(m_isLoading);
    m_coolDown->setText(m_coolDownWatch.text().value_or(QString()));
    m_coolDown->setVisible(m_coolDownWatch.text().has_value());
    m_error->setText(translateIfKey(m_errorText));
}

void LoginPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}
