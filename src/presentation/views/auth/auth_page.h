#pragma once

#include "presentation/views/base/base_page.h"

// The sign-in page.
class AuthPage : public BasePage {
    Q_OBJECT
public:
    explicit AuthPage(QWidget* parent = nullptr);
};
