#pragma once

#include "presentation/views/base/base_page.h"

// The administrators' workspace.
class HomePage : public BasePage {
    Q_OBJECT
public:
    explicit HomePage(QWidget* parent = nullptr);
};
