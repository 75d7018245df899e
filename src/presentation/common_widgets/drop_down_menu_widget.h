#pragma once

#include "presentation/common_widgets/drop_down_menu_element.h"

#include <QAbstractButton>
#include <QList>
#include <QMenu>
#include <QPointer>

// An icon button that opens a menu of elements below itself (40 scaled units lower).
// Rows are 48 high with an optional 20 × 20 picture and the title; choosing a row runs its
// action. Callers translate the titles.
class DropDownMenuWidget : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int rowHeight = 48;
    static constexpr int iconSize = 20;
    static constexpr int iconGap = 16;
    static constexpr int menuRadius = 15;
    static constexpr int menuOffset = 40;
    static const QColor menuBorder;

    explicit DropDownMenuWidget(QList<DropDownMenuElement> elements,
                                std::optional<SvgPicture> icon = std::nullopt, QWidget* parent = nullptr);

    void setElements(QList<DropDownMenuElement> elements);
    const QList<DropDownMenuElement>& elements() const { return m_elements; }
    // Turns the button's picture by quarter turns clockwise.
    void setQuarterTurns(int turns);

    // Opens the menu; the menu shown now (nullptr while closed).
    void openMenu();
    QMenu* menu() const { return m_menu; }

    QSize sizeHint() const override { return {46, 46}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QList<DropDownMenuElement> m_elements;
    SvgPicture m_icon;
    int m_quarterTurns = 0;
    bool m_hovered = false;
    QPointer<QMenu> m_menu;
};
