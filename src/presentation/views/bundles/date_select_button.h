#pragma once

#include <QAbstractButton>

class QLabel;
class SvgIconWidget;

// The calendar icon with a grey text of up to two lines beside it; opens the date dialog.
// Takes the keyboard focus (Tab) and is pressed with Space or Enter.
class DateSelectButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int iconSize = 24;
    static const QColor textColor;

    explicit DateSelectButton(const QString& label, QWidget* parent = nullptr);

    QLabel* labelWidget() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SvgIconWidget* m_icon;
    QLabel* m_label;
};
