#pragma once

#include "presentation/views/auth/cool_down_watch.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class AuthSubmitButton;
class AuthTextField;
class QLabel;
class SettingsStore;

// The login form of the sign-in page: user name, password with the eye control, and the
// sign-in button. Three failed sign-ins in a row make the next press start a cooldown of 60
// seconds, counted from a start kept in the settings store so that it survives a restart.
class LoginPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int allowedAttempts = 3;
    static constexpr int coolDownSeconds = 60;

    explicit LoginPage(QWidget* parent = nullptr);
    ~LoginPage() override;

    AuthTextField* usernameField() const { return m_username; }
    AuthTextField* passwordField() const { return m_password; }
    AuthSubmitButton* loginButton() const { return m_button; }
    QLabel* errorLabel() const { return m_error; }
    QLabel* coolDownLabel() const { return m_coolDown; }

    bool isLoading() const { return m_isLoading; }
    bool isPasswordVisible() const { return m_isPasswordVisible; }
    bool isLoginButtonHighlighted() const;
    // The last failure as shown, in the current language.
    QString errorText() const;
    std::optional<QString> coolDownText() const { return m_coolDownWatch.text(); }

    // What pressing the sign-in button does.
    void onLoginPress();
    // Marks both fields and shows `message` (a key or a text) under the button until the
    // password changes.
    void showError(const QString& message);

protected:
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> login();
    void refresh();

    std::shared_ptr<SettingsStore> m_settings;
    AuthTextField* m_username = nullptr;
    AuthTextField* m_password = nullptr;
    AuthSubmitButton* m_button = nullptr;
    QLabel* m_coolDown = nullptr;
    QLabel* m_error = nullptr;

    bool m_isLoading = false;
    bool m_isPasswordVisible = false;
    // A message key, or a text the server sent without one.
    QString m_errorText;
    CoolDownWatch m_coolDownWatch;
};
