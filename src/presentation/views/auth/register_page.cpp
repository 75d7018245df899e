#include "presentation/views/auth/register_page.h"

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/views/auth/auth_submit_button.h"
#include "presentation/views/auth/auth_text_field.h"
#include "presentation/views/auth/cool_down_timer.h"
#include "presentation/views/auth/register_controller.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
CoolDownTimer::Config registerCoolDown() {
    return {.startKey = SettingsKeys::registerDateTime,
            .clearedKeys = {SettingsKeys::registerDateTime, SettingsKeys::registerCoolDownValue},
            .seconds = RegisterPage::coolDownSeconds,
            .text = [](int left) {
                const int minutes = left / 60;
                const int seconds = left % 60;
                return translate("repeat_after") + QLatin1Char(' ') + QString::number(minutes) +
                       QLatin1Char(' ') + translate(minutes < 2 ? "minute" : "minutes") + QLatin1Char(' ') +
                       QString::number(seconds) + QLatin1Char(' ') +
                       translate(seconds < 2 ? "second" : "seconds");
            }};
}
} // namespace

RegisterPage::RegisterPage(std::function<void(const QString&)> onRegistered, QWidget* parent)
    : QWidget(parent), m_onRegistered(std::move(onRegistered)),
      m_settings(ServiceRegistry::instance().get<SettingsStore>()) {
    setObjectName(QStringLiteral("registerPage"));
    // Lives as long as the form.
    m_controller = ControllerRegistry::instance().put(std::make_unique<RegisterController>(), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const auto press = [this] { onRegisterButtonPress(); };
    m_username = new AuthTextField({.labelKey = QStringLiteral("username"),
                                    .hintKey = QStringLiteral("enter_username"),
                                    .onEditingComplete = press},
                                   this);
    m_username->setObjectName(QStringLiteral("registerUsername"));
    m_password = new AuthTextField({.labelKey = QStringLiteral("password"),
                                    .hintKey = QStringLiteral("enter_password"),
                                    .secret = true,
                                    .onEditingComplete = press,
                                    .onEyeTap =
                                        [this](bool visible) {
                                            m_controller->isPasswordVisible = visible;
                                            refresh();
                                        }},
                                   this);
    m_password->setObjectName(QStringLiteral("registerPassword"));
    m_repeat = new AuthTextField({.labelKey = QStringLiteral("repeat_password"),
                                  .hintKey = QStringLiteral("enter_password"),
                                  .secret = true,
                                  .onEditingComplete = press,
                                  .onEyeTap =
                                      [this](bool visible) {
                                          m_controller->isRepeatPasswordVisible = visible;
                                          refresh();
                                      }},
                                 this);
    m_repeat->setObjectName(QStringLiteral("registerRepeatPassword"));

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("registerMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    TextStyles::apply(m_message, TextStyles::avenir11().bold().withColor(AppColors::brokenRed));
    m_button = new AuthSubmitButton(QStringLiteral("signup"), press, this);
    m_button->setObjectName(QStringLiteral("registerButton"));
    m_coolDown = new QLabel(this);
    m_coolDown->setObjectName(QStringLiteral("registerCoolDown"));
    m_coolDown->setAlignment(Qt::AlignCenter);
    TextStyles::apply(m_coolDown, TextStyles::avenir12().bold());

    layout->addSpacing(10);
    layout->addWidget(m_username);
    layout->addSpacing(10);
    layout->addWidget(m_password);
    layout->addSpacing(10);
    layout->addWidget(m_repeat);
    layout->addSpacing(4);
    layout->addWidget(m_message);
    layout->addSpacing(8);
    layout->addWidget(m_button);
    layout->addSpacing(6);
    layout->addWidget(m_coolDown);

    setTabOrder(m_username, m_password);
    setTabOrder(m_password, m_repeat);
    setTabOrder(m_repeat, m_button);

    for (AuthTextField* field : {m_username, m_password, m_repeat})
        connect(field, &AuthTextField::textChanged, this, &RegisterPage::textFieldListener);
    connect(m_button, &AuthSubmitButton::highlightChanged, this, &RegisterPage::refresh);
    connect(&m_controller->isLoading, &ObservableBase::changed, this, &RegisterPage::refresh);
    connect(&m_controller->errorText, &ObservableBase::changed, this, &RegisterPage::refresh);

    connect(&m_coolDownWatch, &CoolDownWatch::changed, this, &RegisterPage::refresh);
    CoolDownTimer* running = CoolDownTimer::resume(m_settings, registerCoolDown());
    // Without a readable start nothing would ever end the cooldown: the form would stay
    // locked for good.
    if (!running)
        m_settings->remove(SettingsKeys::registerCoolDownValue);
    m_coolDownWatch.follow(running);
    refresh();
}

RegisterPage::~RegisterPage() = default;

bool RegisterPage::isRegisterButtonHighlighted() const {
    return m_button->isHighlighted();
}

void RegisterPage::textFieldListener() {
    if (m_password->text().isEmpty())
        m_controller->isPasswordVisible = false;
    if (m_repeat->text().isEmpty())
        m_controller->isRepeatPasswordVisible = false;
    m_controller->passwordsMatch = true;
    m_controller->errorText.set(QString());
    refresh();
}

void RegisterPage::onRegisterButtonPress() {
    const bool coolingDown = m_settings->getBool(SettingsKeys::registerCoolDownValue).value_or(false);
    if (!coolingDown && !m_username->text().isEmpty() && !m_password->text().isEmpty() &&
        !m_repeat->text().isEmpty()) {
        // The account is created even when the form is left while the request runs: the
        // cooldown still starts and the page still learns the name that was registered.
        auto onSuccess = [self = QPointer<RegisterPage>(this), settings = m_settings,
                          username = m_username->text(), onRegistered = m_onRegistered] {
            if (self) {
                self->onSuccess(username);
                return;
            }
            settings->setBool(SettingsKeys::registerCoolDownValue, true);
            CoolDownTimer::begin(settings, registerCoolDown());
            if (onRegistered)
                onRegistered(username);
        };
        m_controller->onRegisterButtonPress(std::move(onSuccess), m_password->text(), m_repeat->text(),
                                            m_username->text());
    }
    refresh();
}

void RegisterPage::onSuccess(const QString& username) {
    m_settings->setBool(SettingsKeys::registerCoolDownValue, true);
    if (!m_coolDownWatch.isRunning())
        m_coolDownWatch.follow(CoolDownTimer::begin(m_settings, registerCoolDown()));
    if (m_onRegistered)
        m_onRegistered(username);
    refresh();
}

void RegisterPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

void RegisterPage::refresh() {
    m_password->setTextVisible(m_controller->isPasswordVisible);
    m_repeat->setTextVisible(m_controller->isRepeatPasswordVisible);
    m_repeat->setError(!m_controller->passwordsMatch);
    m_message->setText(m_controller->passwordsMatch ? translateIfKey(m_controller->errorText.get())
                                                    : translate("passwords_do_not_match") + QLatin1Char(':'));
    m_button->setLoading(m_controller->isLoading.get());
    m_coolDown->setText(m_coolDownWatch.text().value_or(QString()));
    m_coolDown->setVisible(m_coolDownWatch.text().has_value());
}
