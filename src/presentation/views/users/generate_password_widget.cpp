#include "presentation/views/users/generate_password_widget.h"

#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/views/users/edit_user_controller.h"
#include "presentation/views/users/timer_model.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kButtonSize = RoundIconWidget::defaultSize;
} // namespace

// The yellow of the password button at 70 % opacity.
const QColor GeneratePasswordWidget::buttonColor = AppColors::withAlpha(AppColors::brandYellow, 0xB3);

GeneratePasswordWidget::GeneratePasswordWidget(EditUserController* controller, QString userId, bool offered,
                                               QWidget* parent)
    : QWidget(parent), m_controller(controller), m_userId(std::move(userId)), m_offered(offered) {
    setObjectName(QStringLiteral("generatePassword"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);

    m_coolDown = new QLabel(this);
    m_coolDown->setObjectName(QStringLiteral("passwordCoolDown"));
    m_coolDown->setTextFormat(Qt::PlainText);
    m_coolDown->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_coolDown->setMinimumHeight(kButtonSize);
    TextStyles::apply(m_coolDown, TextStyles::avenir14());
    row->addWidget(m_coolDown);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("regeneratePasswordLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setFixedWidth(labelWidth);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TextStyles::apply(m_label, TextStyles::avenir14());
    row->addWidget(m_label);

    m_button = new RoundIconWidget({AppSvg::copy(), [this] { onRegeneratePressed(); }, buttonColor});
    m_button->setObjectName(QStringLiteral("regeneratePasswordButton"));
    m_button->setParent(this);
    row->addWidget(m_button);
    row->addStretch(1);

    if (m_controller)
        connect(&m_controller->cooldownTimers, &ObservableBase::changed, this, &GeneratePasswordWidget::refresh);
    refresh();
}

void GeneratePasswordWidget::setUser(QString userId, bool offered) {
    if (userId == m_userId && offered == m_offered)
        return;
    m_userId = std::move(userId);
    m_offered = offered;
    refresh();
}

QSize GeneratePasswordWidget::sizeHint() const {
    return {labelWidth + gap + kButtonSize, kButtonSize};
}

bool GeneratePasswordWidget::showsCoolDown() const {
    return !m_coolDown->isHidden();
}

bool GeneratePasswordWidget::showsRegenerate() const {
    return !m_button->isHidden();
}

void GeneratePasswordWidget::onRegeneratePressed() {
    regenerate();
}

QCoro::Task<> GeneratePasswordWidget::regenerate() {
    QPointer<GeneratePasswordWidget> self(this);
    QPointer<EditUserController> controller = m_controller;
    if (!controller)
        co_return;
    const ActionOutcome outcome = co_await controller->onRegeneratePasswordTap(m_userId);
    if (self && outcome.isFailed())
        AppDialogs::showServerError(outcome.message);
}

void GeneratePasswordWidget::follow(TimerModel* timer) {
    if (m_followed == timer)
        return;
    if (m_followed)
        disconnect(&m_followed->text, nullptr, this, nullptr);
    m_followed = timer;
    if (timer)
        connect(&timer->text, &ObservableBase::changed, this, &GeneratePasswordWidget::refresh);
}

void GeneratePasswordWidget::refresh() {
    TimerModel* timer = m_controller ? m_controller->activeCoolDown(m_userId) : nullptr;
    follow(timer);
    const bool offered = !timer && m_offered && !m_userId.isEmpty();
    m_coolDown->setVisible(timer != nullptr);
    m_coolDown->setText(timer ? timer->text.get() : QString());
    m_label->setVisible(offered);
    m_label->setText(translate("regenerate_password"));
    m_button->setVisible(offered);
    // One request at a time: the button waits for the answer.
    m_button->setEnabled(!m_controller || !m_controller->isRequestingPassword(m_userId));
}

void GeneratePasswordWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}
