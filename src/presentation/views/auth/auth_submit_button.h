#pragma once

#include "presentation/common_widgets/simple_button_widget.h"

class ProgressSpinnerWidget;

// The button of the sign-in forms: black with white text while highlighted (it has the
// keyboard focus or the pointer over it), otherwise yellow with black text and a border;
// while loading, a small white spinner over its right end. It is never disabled.
class AuthSubmitButton : public SimpleButtonWidget {
    Q_OBJECT
public:
    static const QColor yellow;
    static constexpr int spinnerSize = 20;

    AuthSubmitButton(QString labelKey, std::function<void()> onTap, QWidget* parent = nullptr);

    bool isHighlighted() const { return m_focused || isHovered(); }
    void setLoading(bool loading);
    bool isLoading() const;
    ProgressSpinnerWidget* spinner() const { return m_spinner; }

Q_SIGNALS:
    void highlightChanged(bool highlighted);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyHighlight();

    QString m_labelKey;
    ProgressSpinnerWidget* m_spinner = nullptr;
    bool m_focused = false;
    bool m_highlighted = false;
};
