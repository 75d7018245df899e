#pragma once

#include "presentation/common_widgets/round_icon_widget.h"

#include <functional>

// The button at the right end of an editor field: a pencil that starts editing, a black
// check mark that confirms the field. Enter and Space press it from the keyboard.
class EditFieldButtonWidget : public RoundIconWidget {
    Q_OBJECT
public:
    static constexpr int size = 30;

    EditFieldButtonWidget(std::function<void()> onTap, bool isEditing, QWidget* parent = nullptr);

    bool isEditing() const { return m_editing; }
    void setEditing(bool editing);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onTap;
    bool m_editing;
};
