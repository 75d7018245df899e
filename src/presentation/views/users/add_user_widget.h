#pragma once

#include <QWidget>
#include <functional>

class QLabel;

// The "create_user" card at the top of the users list, 70 high with round ends: a ringed
// circle with a plus and the text. Pale until the pointer is over it (or the keyboard is on
// it), then darker with ring, plus and text in black. A click, Enter or Space calls onTap.
class AddUserWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardHeight = 70;
    static constexpr int ringWidth = 4;
    static const QColor activeBackground;
    static const QColor idleBackground;
    static const QColor idleForeground;

    explicit AddUserWidget(std::function<void()> onTap, QWidget* parent = nullptr);

    bool isHighlighted() const { return m_hovered || hasFocus(); }
    QColor background() const { return isHighlighted() ? activeBackground : idleBackground; }
    QColor foreground() const { return isHighlighted() ? QColor(Qt::black) : idleForeground; }
    QLabel* textLabel() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    std::function<void()> m_onTap;
    QLabel* m_text;
    bool m_hovered = false;
};
