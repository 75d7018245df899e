#pragma once

#include <QWidget>
#include <functional>

class AnimatedLine;

// The show/hide-password control, 27 × 27: the eye, and over it the strike line that goes
// away while the password is shown and comes back when it is hidden. A tap flips the state
// and reports the new one.
class EyeWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 27;

    explicit EyeWidget(std::function<void(bool isVisible)> onTap, QWidget* parent = nullptr);

    // The state called isVisible in the design: true while the password is shown in clear.
    bool showsPassword() const { return m_isVisible; }
    // The strike line shown now (a StartingAnimatedLine or a ClosingAnimatedLine).
    AnimatedLine* line() const { return m_line; }

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showLine();

    std::function<void(bool)> m_onTap;
    bool m_isVisible = false;
    bool m_pressed = false;
    AnimatedLine* m_line = nullptr;
};
