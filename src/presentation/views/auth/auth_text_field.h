#pragma once

#include "presentation/common_widgets/text_editing_controller.h"

#include <QWidget>
#include <functional>

class EyeWidget;
class QLabel;
class TextInputWidget;

// A labelled field of the sign-in forms: the translated label followed by ":" above a
// one-line text field with a hint, grey while empty. A secret field hides its text unless
// told to show it, and carries the eye control while it is not empty; emptying it removes
// the eye, so that a new one starts in the hidden state like the field.
class AuthTextField : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString labelKey;
        QString hintKey;
        bool secret = false;
        // Enter in the field.
        std::function<void()> onEditingComplete{};
        // The eye was tapped: true to show the text in clear.
        std::function<void(bool visible)> onEyeTap{};
    };

    explicit AuthTextField(Args args, QWidget* parent = nullptr);
    ~AuthTextField() override;

    QString text() const { return m_controller.text(); }
    void setText(const QString& text) { m_controller.setText(text); }
    TextEditingController* controller() { return &m_controller; }
    TextInputWidget* input() const { return m_input; }
    QLabel* label() const { return m_label; }
    // The eye control shown now, or nullptr.
    EyeWidget* eye() const;

    void setTextVisible(bool visible);
    bool isTextVisible() const;
    void setError(bool error);
    bool hasError() const;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void onTextChanged(const QString& text);

    Args m_args;
    TextEditingController m_controller;
    QLabel* m_label = nullptr;
    TextInputWidget* m_input = nullptr;
};
