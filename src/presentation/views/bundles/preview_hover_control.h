#pragma once

#include "presentation/common_widgets/hovered_icon_widget.h"
#include "presentation/constants/app_constants/svg_picture.h"

#include <QColor>
#include <QWidget>
#include <functional>

class RoundIconWidget;

// A control of the preview's top bar: a round icon 46 across that unfolds, while the pointer
// rests on it, into `content` (a labelled button or an information panel). With an action,
// pressing the unfolded button or the icon itself (Enter/Space once it has the focus) runs it;
// without, the icon takes no focus and pressing does nothing. The unfolded content is put
// away when the control is hidden or disabled, so a hidden control never takes a click.
class PreviewHoverControl : public QWidget {
    Q_OBJECT
public:
    struct Args {
        SvgPicture icon{};
        QColor iconBackground = Qt::white;
        std::function<void()> onTap{};
        HoverPlacement placement{};
    };

    PreviewHoverControl(Args args, QWidget* content, QWidget* parent = nullptr);

    RoundIconWidget* anchor() const { return m_anchor; }
    HoveredIconWidget* hovered() const { return m_hovered; }
    QWidget* content() const { return m_content; }

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void putAway();

    RoundIconWidget* m_anchor;
    QWidget* m_content;
    HoveredIconWidget* m_hovered;
};
