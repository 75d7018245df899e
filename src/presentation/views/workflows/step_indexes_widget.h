#pragma once

#include <QWidget>

// The number badge in front of a step: a filled accent circle with a white number for the
// selected step, a grey ring with a grey number for the others.
class StepIndexesWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int diameter = 34;
    static const QColor selectedColor;
    static const QColor idleColor;

    explicit StepIndexesWidget(int number, bool selected, QWidget* parent = nullptr);

    int number() const { return m_number; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override { return {diameter, diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_number;
    bool m_selected;
};
