#pragma once

#include "presentation/views/base/base_page.h"

#include <QPointer>

class AuthBackgroundWidget;
class LoginPage;
class QLabel;
class QVBoxLayout;
class RegisterPage;
class RegisterSuccessPage;
class RoundIconWidget;
class SwitcherWidget;

// The sign-in page: the login or the registration form (chosen with the switcher) on the
// yellow panel beside the sign-in picture, the success view after a registration, and in
// developer builds a button that opens the server-address dialog. Which form shows lives in
// AppController, so the page reopens in the mode it was left in.
class AuthPage : public BasePage {
    Q_OBJECT
public:
    static constexpr int hostnameButtonMargin = 20;
    static constexpr int hostnameButtonSize = 56;

    explicit AuthPage(QWidget* parent = nullptr);

    const QString& registeredUsername() const { return m_registeredUsername; }

    AuthBackgroundWidget* background() const { return m_background; }
    // What the panel shows now; the ones not shown are nullptr.
    SwitcherWidget* switcher() const;
    LoginPage* loginPage() const;
    RegisterPage* registerPage() const;
    RegisterSuccessPage* successPage() const;
    // nullptr in release builds.
    RoundIconWidget* hostnameButton() const { return m_hostnameButton; }

    void openEditHostname();
    // A registration went through: the success view, once shown, greets `username`.
    void onRegistered(const QString& username);

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildPanel();
    void scheduleRebuild();
    void rebuild();
    void showForm();

    AuthBackgroundWidget* m_background = nullptr;
    QLabel* m_welcome = nullptr;
    QVBoxLayout* m_bodySlot = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QVBoxLayout> m_formSlot;
    QPointer<SwitcherWidget> m_switcher;
    QPointer<LoginPage> m_login;
    QPointer<RegisterPage> m_register;
    QPointer<RegisterSuccessPage> m_success;
    RoundIconWidget* m_hostnameButton = nullptr;
    QString m_registeredUsername;
    bool m_rebuildPending = false;
};
