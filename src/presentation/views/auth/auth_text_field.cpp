#include "presentation/views/auth/auth_text_field.h"

#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/views/auth/eye_widget.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kLabelGap = 6;
}

AuthTextField::AuthTextField(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kLabelGap);

    m_label = new QLabel(this);
    TextStyles::apply(m_label, TextStyles::avenir14().bold());
    layout->addWidget(m_label);

    m_input =
        new TextInputWidget({.controller = &m_controller, .obscure = m_args.secret, .grey = true}, this);
    m_input->setOnEditingComplete([this] {
        if (m_args.onEditingComplete)
            m_args.onEditingComplete();
    });
    layout->addWidget(m_input);
    setFocusProxy(m_input);

    connect(&m_controller, &TextEditingController::textChanged, this, &AuthTextField::onTextChanged);
    retranslate();
}

AuthTextField::~AuthTextField() {
    // The field is bound to m_controller; it must go before the controller does.
    delete m_input;
}

EyeWidget* AuthTextField::eye() const {
    return qobject_cast<EyeWidget*>(m_input->trailing());
}

void AuthTextField::onTextChanged(const QString& text) {
    m_input->setGrey(text.isEmpty());
    if (m_args.secret) {
        if (text.isEmpty())
            m_input->setTrailing(nullptr);
        else if (!eye())
            m_input->setTrailing(new EyeWidget([this](bool visible) {
                if (m_args.onEyeTap)
                    m_args.onEyeTap(visible);
            }));
    }
    Q_EMIT textChanged(text);
}

void AuthTextField::setTextVisible(bool visible) {
    if (m_args.secret)
        m_input->setObscure(!visible);
}

bool AuthTextField::isTextVisible() const {
    return !m_input->isObscured();
}

void AuthTextField::setError(bool error) {
    if (m_input->hasError() != error)
        m_input->setError(error);
}

bool AuthTextField::hasError() const {
    return m_input->hasError();
}

void AuthTextField::retranslate() {
    m_label->setText(translate(m_args.labelKey) + QLatin1Char(':'));
    m_input->setHintText(translate(m_args.hintKey));
}

void AuthTextField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
