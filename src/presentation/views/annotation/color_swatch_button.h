#pragma once

#include <QAbstractButton>

// One round colour of the colour menu: radius 12 with a light grey rim, or, for the current
// colour, radius 16 on a white 70 % ground with a black rim. Shows a focus ring for the keyboard.
class ColorSwatchButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int radius = 12;
    static constexpr int currentRadius = 16;

    explicit ColorSwatchButton(const QColor& color, QWidget* parent = nullptr);

    const QColor& color() const { return m_color; }
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }
    QSize sizeHint() const override { return {2 * currentRadius + 6, 2 * currentRadius + 6}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    bool m_current = false;
};
