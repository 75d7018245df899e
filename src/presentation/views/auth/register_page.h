#pragma once

#include "presentation/views/auth/cool_down_watch.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class AuthSubmitButton;
class AuthTextField;
class QLabel;
class RegisterController;
class SettingsStore;

// The registration form of the sign-in page: user name, password and the password again.
// A successful registration starts a cooldown of ten minutes during which the button does
// nothing; its start is kept in the settings store so that it survives a restart.
class RegisterPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int coolDownSeconds = 600;

    explicit RegisterPage(std::function<void(const QString& username)> onRegistered,
                          QWidget* parent = nullptr);
    ~RegisterPage() override;

    AuthTextField* usernameField() const { return m_username; }
    AuthTextField* passwordField() const { return m_password; }
    AuthTextField* repeatPasswordField() const { return m_repeat; }
    AuthSubmitButton* registerButton() const { return m_button; }
    QLabel* messageLabel() const { return m_message; }
    QLabel* coolDownLabel() const { return m_coolDown; }
    RegisterController* controller() const { return m_controller; }

    bool isRegisterButtonHighlighted() const;
    std::optional<QString> coolDownText() const { return m_coolDownWatch.text(); }

    // What pressing the sign-up button does.
    void onRegisterButtonPress();

protected:
    void changeEvent(QEvent* event) override;

private:
    void onSuccess(const QString& username);
    void textFieldListener();
    void refresh();

    std::function<void(const QString&)> m_onRegistered;
    std::shared_ptr<SettingsStore> m_settings;
    RegisterController* m_controller = nullptr;
    AuthTextField* m_username = nullptr;
    AuthTextField* m_password = nullptr;
    AuthTextField* m_repeat = nullptr;
    AuthSubmitButton* m_button = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_coolDown = nullptr;

    CoolDownWatch m_coolDownWatch;
};
