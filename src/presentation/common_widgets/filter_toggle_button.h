#pragma once

#include "presentation/common_widgets/round_icon_widget.h"

#include <functional>

// The round filter button of a folder screen, in the top right corner over the search bar: the
// white filter picture on grey while the filter panel is closed, on black while it is open.
// Pressing it runs the toggle; the screen says whether the panel is open.
class FilterToggleButton : public RoundIconWidget {
    Q_OBJECT
public:
    static constexpr int top = 24;
    static constexpr int right = 152;
    static constexpr int size = 46;
    static constexpr QSize iconSize{25, 25};
    static const QColor closedColor;

    explicit FilterToggleButton(std::function<void()> onToggle, QWidget* parent = nullptr);

    void setOpen(bool open);
    // Keeps the button in its corner of the parent; call when the parent changes size.
    void place();
};
