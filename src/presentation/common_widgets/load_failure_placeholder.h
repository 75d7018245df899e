#pragma once

#include "presentation/common_widgets/sorry_placeholder.h"

#include <functional>

class SimpleButtonWidget;

// Shown instead of an empty list when its page could not be loaded: the picture, the
// translated "sorry", the failure's message and a button that asks for the page again.
class LoadFailurePlaceholder : public SorryPlaceholder {
    Q_OBJECT
public:
    static constexpr int sideMargin = 80;
    static constexpr int buttonWidth = 200;

    LoadFailurePlaceholder(SvgPicture picture, std::function<void()> onRetry, QWidget* parent = nullptr);

    // The failure's message key (or a text that is no key).
    void setMessage(const QString& keyOrText);
    QString message() const { return m_message; }
    QLabel* messageLabel() const { return m_text; }
    SimpleButtonWidget* retryButton() const { return m_retry; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString m_message;
    QLabel* m_text;
    SimpleButtonWidget* m_retry;
};
