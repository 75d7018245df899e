#pragma once

#include <QVariantAnimation>
#include <QWidget>

// A small spinning progress indicator: an arc turning round while the widget is shown.
// Takes no pointer input.
class ProgressSpinnerWidget : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinnerWidget(QColor color, int diameter = 20, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_color;
    int m_diameter;
    qreal m_angle = 0;
    QVariantAnimation m_turn;
};
