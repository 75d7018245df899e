#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// Where the pop-up goes: its `popupPoint` is put on the anchor's `anchorPoint`, then
// moved by `offset`.
struct HoverPlacement {
    Qt::Alignment anchorPoint = Qt::AlignRight | Qt::AlignVCenter;
    Qt::Alignment popupPoint = Qt::AlignRight | Qt::AlignVCenter;
    QPoint offset{};
};

// An anchor control with a pop-up that shows next to it while the pointer is over it.
// Entering the anchor measures the content and places a still transparent 46 × 46 pop-up;
// once the pointer is over the pop-up it grows to the content's size (100 ms) and fades in
// (300 ms); leaving it shrinks and fades it out (75 ms). The pop-up lives in the overlay of
// the window (or of the dialog) the anchor is in. Clicks reach the anchor's and the
// content's own actions.
class HoveredIconWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize collapsedSize{46, 46};
    static constexpr int resizeMillis = 100;
    static constexpr int fadeInMillis = 300;
    static constexpr int fadeOutMillis = 75;

    using Placement = HoverPlacement;

    HoveredIconWidget(QWidget* content, QWidget* anchor, Placement placement = {}, QWidget* parent = nullptr);
    ~HoveredIconWidget() override;

    QWidget* anchor() const { return m_anchor; }
    QWidget* popup() const { return m_popup; }
    QWidget* content() const { return m_content; }

    bool isPopupVisible() const { return m_visible; }
    bool isPointerOverPopup() const { return m_overPopup; }
    bool isExpanded() const { return m_expanded; }
    QSize storedSize() const { return m_size; }
    // The size and opacity the pop-up is drawn at, or animating towards.
    QSize targetSize() const;
    qreal targetOpacity() const { return m_overPopup ? 1.0 : 0.0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void anchorEntered();
    void anchorLeft();
    void popupEntered();
    void popupLeft();
    void apply();
    void placePopup(const QSize& size);
    QWidget* overlayHost() const;

    QWidget* m_anchor;
    QWidget* m_content;
    Placement m_placement;
    QPointer<QWidget> m_popup;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QVariantAnimation* m_sizeAnimation = nullptr;
    QVariantAnimation* m_fadeAnimation = nullptr;
    bool m_visible = false;
    bool m_overPopup = false;
    bool m_expanded = false;
    QSize m_size = collapsedSize;
};
