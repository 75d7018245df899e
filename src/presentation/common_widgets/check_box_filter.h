#pragma once

#include <QWidget>
#include <functional>

// A check box with a label control 12 to its right. The box draws a dot while the pointer
// is over it (dark) or, when not hovered, while checked (light). Clicking the box, or Space or
// Enter while it has the keyboard focus (shown by a ring around the box), runs the action; the
// caller owns the checked state and sets it back.
class CheckBoxFilter : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxSize = 25;
    static constexpr int gap = 12;
    static constexpr qreal dotInset = 5.5;
    static constexpr int focusRing = 2;
    // Room around the box for the focus ring.
    static constexpr int ringSpace = focusRing + 1;
    static const QColor borderColor;
    static const QColor hoverDot;
    static const QColor checkedDot;
    static const QColor focusColor;

    CheckBoxFilter(QWidget* label, std::function<void()> action, bool checked, QWidget* parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    bool isBoxHovered() const { return m_boxHovered; }
    QRect boxRect() const;
    QWidget* label() const { return m_label; }
    // The dot drawn now, if any.
    std::optional<QColor> dotColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setBoxHovered(bool hovered);

    QWidget* m_label;
    std::function<void()> m_action;
    bool m_checked;
    bool m_boxHovered = false;
    bool m_pressedOnBox = false;
};
