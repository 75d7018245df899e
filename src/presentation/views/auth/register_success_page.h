#pragma once

#include <QWidget>

class QLabel;
class SimpleButtonWidget;

// What the sign-in page shows after a registration: the new name, a check in a white
// circle, "register_successfully" and "ok", which goes back to the login form.
class RegisterSuccessPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int circleDiameter = 66;
    static constexpr int buttonWidth = 171;

    explicit RegisterSuccessPage(const QString& username, QWidget* parent = nullptr);

    QLabel* usernameLabel() const { return m_username; }
    SimpleButtonWidget* okButton() const { return m_ok; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_username;
    QLabel* m_message;
    SimpleButtonWidget* m_ok;
};
