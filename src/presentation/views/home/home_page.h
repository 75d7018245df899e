#pragma once

#include "presentation/views/base/base_page.h"

#include <QPointer>

class DropDownMenuWidget;
class QLabel;

// The administrators' workspace. For now it greets the signed-in user and offers the
// profile menu (language, sign-out); the sections come later.
class HomePage : public BasePage {
    Q_OBJECT
public:
    // How large the window may grow while the workspace is open.
    static const QSize maximumWindowSize;

    explicit HomePage(QWidget* parent = nullptr);

    DropDownMenuWidget* profileMenu() const { return m_menu; }

    // The profile menu's "logout": back to the fixed sign-in size, then sign out.
    static void logout(QWidget* window);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    DropDownMenuWidget* m_menu = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_username = nullptr;
};
