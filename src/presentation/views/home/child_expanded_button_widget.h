#pragma once

#include "presentation/common_widgets/expandable_button_view_model.h"

#include <QAbstractButton>

// One sub-section under an expanded section: a pill 40 high with the icon in a circle of the
// accent colour and the title in the accent colour, both at 60 % while not selected.
class ChildExpandedButtonWidget : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int boxHeight = 40;
    static constexpr int circleSize = 30;
    static constexpr int titleWidthScaled = 185;

    explicit ChildExpandedButtonWidget(ExpandableButtonViewModel model, bool isSelected, QWidget* parent = nullptr);

    const ExpandableButtonViewModel& model() const { return m_model; }
    void setModel(ExpandableButtonViewModel model);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QColor backgroundColor() const;
    QColor accent() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ExpandableButtonViewModel m_model;
    bool m_selected;
};
