#pragma once

#include "presentation/common_widgets/expandable_button_view_model.h"

#include <QList>
#include <QWidget>
#include <functional>

class ChildExpandedButtonWidget;
class QGraphicsOpacityEffect;
class QKeyEvent;
class QPropertyAnimation;
class QVariantAnimation;

// A home-screen section (or the role chooser): the icon in a circle and the title on a
// rounded box; with sub-sections, an arrow and a panel that folds out under the row while
// the section is selected (250 ms) and fades its entries in (100 ms). The whole box takes
// taps; Enter or Space does the same from the keyboard. While the panel is out, Down goes to
// the chosen entry, Up and Down walk the entries (Up from the first returns to the row), and
// Enter chooses; with `onDismiss`, Escape folds the panel away. A chosen or dismissed entry
// gives the focus back to the row, so it never stays on a folded entry.
class MainExpandedButtonWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ title)
public:
    static constexpr int rowHeight = 56;
    static constexpr int radius = 25;
    static constexpr int circleSize = 40;
    static constexpr int panelRadius = 16;
    static constexpr int foldDurationMs = 250;
    static constexpr int fadeDurationMs = 100;

    struct Args {
        ExpandableButtonViewModel model;
        bool isSelected = false;
        std::function<void()> onTap{};
        std::function<void(int index)> onChildTap{};
        // Escape while the panel is out: the owner folds it (the role chooser). Without it
        // Escape goes on to the window.
        std::function<void()> onDismiss{};
    };

    explicit MainExpandedButtonWidget(Args args, QWidget* parent = nullptr);

    const ExpandableButtonViewModel& model() const { return m_args.model; }
    // Another model of the same shape (a new title after a language change); the selection stays.
    void setModel(ExpandableButtonViewModel model);
    QString title() const { return m_args.model.title().value_or(QString()); }
    bool isSelected() const { return m_args.isSelected; }
    void setSelected(bool selected);
    int selectedChildIndex() const { return m_selectedChild; }
    void setSelectedChildIndex(int index);

    // The height the panel is heading for, and the one it has now.
    int panelTargetHeight() const;
    int panelHeight() const { return m_panelHeight; }
    QList<ChildExpandedButtonWidget*> childButtons() const { return m_children; }
    QRect arrowRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildChildren();
    void animatePanel();
    void setPanelHeight(int height);
    void layoutPanel();
    bool isOpen() const;
    // The keys of the open panel, from the row (-1) or from entry `index`; true when used.
    bool walkPanel(int from, const QKeyEvent* event);

    Args m_args;
    int m_selectedChild = 0;
    int m_panelHeight = 0;
    QWidget* m_panel = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QVariantAnimation* m_fold = nullptr;
    QPropertyAnimation* m_fadeAnimation = nullptr;
    QList<ChildExpandedButtonWidget*> m_children;
};
