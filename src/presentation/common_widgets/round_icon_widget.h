#pragma once

#include "presentation/common_widgets/icon_button_view_model.h"

#include <QAbstractButton>

// A round button: the view model's background (white when it has none), a light grey
// highlight while hovered, the view model's picture inside an inner margin. Pressing it
// runs the view model's action when there is one.
class RoundIconWidget : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int defaultSize = 46;
    static constexpr int defaultInnerMargin = 12;
    static const QColor hoverHighlight;

    explicit RoundIconWidget(IconButtonViewModel model, std::optional<int> size = std::nullopt,
                             std::optional<int> innerMargin = std::nullopt, QWidget* parent = nullptr);

    const IconButtonViewModel& model() const { return m_model; }
    void setModel(IconButtonViewModel model);
    int diameter() const { return m_diameter; }
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Enter and Return press the button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    // Runs when pressed; the view model's action by default.
    virtual void activate();

private:
    IconButtonViewModel m_model;
    int m_diameter;
    int m_innerMargin;
    bool m_hovered = false;
};
