#pragma once

#include "presentation/common_widgets/round_icon_widget.h"

class QVariantAnimation;

// A round button whose picture is drawn turned clockwise by an angle, which can be animated:
// the preview's rotate button, and an arrow pointing the other way.
class TurningIconButton : public RoundIconWidget {
    Q_OBJECT
public:
    explicit TurningIconButton(IconButtonViewModel model, qreal angle = 0, QWidget* parent = nullptr);

    // The angle the picture ends up at, in degrees.
    qreal angle() const { return m_target; }
    // The angle it is drawn at now (between the old and the new one while turning).
    qreal shownAngle() const { return m_shown; }
    // Turns the picture further by `degrees` over `millis`.
    void turnBy(qreal degrees, int millis);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_animation;
    qreal m_target;
    qreal m_shown;
};
