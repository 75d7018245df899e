#pragma once

#include "presentation/common_widgets/round_icon_widget.h"

// The round edit button of a user card, 35 across: highlighted (white circle, black pencil)
// on the darker cards of administrators, plain (light grey circle, grey pencil) otherwise.
// Keyboard users open the editor with Enter on the card, so the button takes no focus.
class EditProfileButtonWidget : public RoundIconWidget {
    Q_OBJECT
public:
    static constexpr int diameter = 35;
    static const QColor plainCircle;
    static const QColor plainPencil;

    EditProfileButtonWidget(bool highlighted, std::function<void()> onTap, QWidget* parent = nullptr);

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

private:
    static IconButtonViewModel modelFor(bool highlighted, std::function<void()> onTap);

    bool m_highlighted;
};
