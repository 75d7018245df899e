#pragma once

#include <QAbstractButton>
#include <QColor>

// An on/off switch: a pill-shaped track with a round knob, on to the right. A click or Space
// (with the keyboard focus, shown by a ring) flips it; Enter is left to the surrounding form.
class ToggleSwitchWidget : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr QSize trackSize{46, 26};
    static constexpr int knobInset = 3;
    static const QColor onColor;
    static const QColor offColor;
    static const QColor focusColor;

    explicit ToggleSwitchWidget(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
