#pragma once

#include "presentation/common_widgets/round_icon_widget.h"

#include <QPointer>
#include <functional>

// The round filter button of a screen with a filter panel (folders, workflows, users), in the
// top right corner over the search bar: the white filter picture on grey while the panel is
// closed, on black while it is open. Pressing it runs the toggle; the screen says whether the
// panel is open. It keeps left of the open panel, clear of the panel's heading.
class FilterToggleButton : public RoundIconWidget {
    Q_OBJECT
public:
    static constexpr int top = 24;
    static constexpr int right = 152;
    static constexpr int size = 46;
    static constexpr QSize iconSize{25, 25};
    // Between the button and the open panel's left edge.
    static constexpr int panelGap = 12;
    static const QColor closedColor;

    explicit FilterToggleButton(std::function<void()> onToggle, QWidget* parent = nullptr);

    void setOpen(bool open);
    // The panel the button keeps clear of, followed as it opens, closes and changes width.
    void followPanel(QWidget* panel);
    // Keeps the button in its corner of the parent; call when the parent changes size.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_panel;
};
