#include "presentation/views/auth/auth_submit_button.h"

#include "presentation/common_widgets/progress_spinner_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/localization/localization.h"

#include <QEvent>

const QColor AuthSubmitButton::yellow = AppColors::brandYellow;

namespace {
// The spinner's distance from the button's right end.
constexpr int kSpinnerRight = 16;
} // namespace

AuthSubmitButton::AuthSubmitButton(QString labelKey, std::function<void()> onTap, QWidget* parent)
    : SimpleButtonWidget({.label = translate(labelKey), .onTap = std::move(onTap)}, parent),
      m_labelKey(std::move(labelKey)) {
    m_spinner = new ProgressSpinnerWidget(Qt::white, spinnerSize, this);
    m_spinner->hide();
    setOnHover([this](bool) { applyHighlight(); });
    connect(this, &SimpleButtonWidget::focusChanged, this, [this](bool focused) {
        m_focused = focused;
        applyHighlight();
    });
    m_highlighted = true; // so that the first call paints the plain state
    applyHighlight();
}

void AuthSubmitButton::applyHighlight() {
    const bool highlighted = isHighlighted();
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    if (highlighted)
        setColors(Qt::black, Qt::white);
    else
        setColors(yellow, Qt::black);
    setBorder(!highlighted);
    Q_EMIT highlightChanged(highlighted);
}

void AuthSubmitButton::setLoading(bool loading) {
    m_spinner->setVisible(loading);
    if (loading)
        m_spinner->raise();
}

bool AuthSubmitButton::isLoading() const {
    return !m_spinner->isHidden();
}

void AuthSubmitButton::resizeEvent(QResizeEvent* event) {
    SimpleButtonWidget::resizeEvent(event);
    m_spinner->move(width() - kSpinnerRight - spinnerSize, (QWidget::height() - spinnerSize) / 2);
}

void AuthSubmitButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        setLabel(translate(m_labelKey));
    SimpleButtonWidget::changeEvent(event);
}
