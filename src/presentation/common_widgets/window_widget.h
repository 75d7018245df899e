#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class TextEditingController;
class WindowTabWidget;

// The frame of a large dialog: a white card 74 from the window's sides, 80 from its top
// and 50 scaled units from its bottom, with the content centred in it. With a title, the
// title tab sits on the card's top-left corner, which is then square. While the
// application's drag-over flag is set a light veil covers everything; with a files-added
// action, files dragged over the window show a darker "Drop here" veil and dropping them
// hands their local paths to the action in the order received.
class WindowWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int sideMargin = 74;
    static constexpr int topMargin = 80;
    static constexpr int bottomMarginScaled = 50;
    static constexpr QPoint tabPosition{74, 52};
    static constexpr int cornerRadius = 24;
    static constexpr int defaultContentPadding = 30;
    static const QColor dragOverVeilColor;
    static const QColor dropVeilColor;

    struct Args {
        std::optional<QString> title{};
        std::function<void(const QStringList& files)> onAddedFiles{};
        std::function<void()> onNewNameApply{};
        TextEditingController* textEditingController = nullptr;
        std::optional<int> contentPadding{};
    };

    WindowWidget(QWidget* content, Args args, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    WindowTabWidget* tab() const { return m_tab; }
    QRect frameRect() const { return m_frame; }
    // The area the content is centred in.
    QRect contentArea() const;
    bool hasSquareTopLeftCorner() const { return m_tab != nullptr; }
    bool isDragging() const { return m_dragging; }
    bool isDragOverVeilShown() const;
    QLabel* dropVeil() const { return m_dropVeil; }

    QSize sizeHint() const override { return {1000, 700}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void relayout();
    void setDragging(bool dragging);

    QWidget* m_content;
    Args m_args;
    WindowTabWidget* m_tab = nullptr;
    QWidget* m_dragOverVeil = nullptr;
    QLabel* m_dropVeil = nullptr;
    QRect m_frame;
    bool m_dragging = false;
};
