#pragma once

#include "presentation/common_widgets/round_icon_widget.h"

// A round "x" button. Without an action it closes the dialog it sits in.
class CloseButtonWidget : public RoundIconWidget {
    Q_OBJECT
public:
    explicit CloseButtonWidget(std::optional<int> size = std::nullopt, std::function<void()> action = {},
                               QWidget* parent = nullptr);

protected:
    void activate() override;
};
