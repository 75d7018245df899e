#include "presentation/common_widgets/load_failure_placeholder.h"

#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kButtonGap = 24;
} // namespace

LoadFailurePlaceholder::LoadFailurePlaceholder(SvgPicture picture, std::function<void()> onRetry,
                                               QWidget* parent)
    : SorryPlaceholder(std::move(picture), parent) {
    setObjectName(QStringLiteral("loadFailurePlaceholder"));
    m_text = addLine(TextStyles::avenir20().bold().withWeight(QFont::DemiBold), sideMargin,
                     QStringLiteral("failureText"));
    m_retry = new SimpleButtonWidget({.onTap = std::move(onRetry), .width = buttonWidth}, this);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    // Below the lines, above the stretch that keeps everything at the top.
    auto* column = qobject_cast<QVBoxLayout*>(layout());
    column->insertSpacing(column->count() - 1, kButtonGap);
    column->insertWidget(column->count() - 1, m_retry, 0, Qt::AlignHCenter);
    retranslate();
}

void LoadFailurePlaceholder::setMessage(const QString& keyOrText) {
    m_message = keyOrText;
    retranslate();
}

void LoadFailurePlaceholder::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    SorryPlaceholder::changeEvent(event);
}

void LoadFailurePlaceholder::retranslate() {
    setHeadingText(translate("sorry"));
    m_text->setText(translateIfKey(m_message.isEmpty() ? QStringLiteral("something_went_wrong") : m_message));
    m_retry->setLabel(translate("retry"));
}
