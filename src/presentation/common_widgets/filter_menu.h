#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class SimpleButtonWidget;

// The side panel of filters: the heading, the given sections (each followed by a gap of
// 17) and, only when an apply action is given, the "apply" button at the bottom. Opening
// and closing animates the width (172 ↔ 0, 200 ms) and fades the content (100 ms). The
// panel never touches the filters itself.
class FilterMenu : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal panelWidth READ panelWidth WRITE setPanelWidth)
public:
    static constexpr int openWidth = 172;
    static constexpr qreal closedWidth = 0.1;
    static constexpr int widthMillis = 200;
    static constexpr int fadeMillis = 100;
    static constexpr int sectionGap = 17;
    static const QColor background;

    FilterMenu(QList<QWidget*> sections, bool open, std::function<void()> onApply = {},
               QWidget* parent = nullptr);

    bool isOpen() const { return m_open; }
    // Animates to the new state; `animated` false jumps there.
    void setOpen(bool open, bool animated = true);

    qreal panelWidth() const { return m_width; }
    void setPanelWidth(qreal width);
    SimpleButtonWidget* applyButton() const { return m_apply; }
    QList<QWidget*> sections() const { return m_sections; }
    qreal contentOpacity() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QList<QWidget*> m_sections;
    bool m_open;
    qreal m_width;
    QWidget* m_content = nullptr;
    QLabel* m_heading = nullptr;
    SimpleButtonWidget* m_apply = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QPointer<QPropertyAnimation> m_widthAnimation;
    QPointer<QPropertyAnimation> m_fadeAnimation;
};
