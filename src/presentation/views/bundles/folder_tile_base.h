#pragma once

#include <QWidget>

// What the two folder tiles share: their size, a focus frame round the folder, and activation
// by a primary click, Enter or Space. A secondary click does nothing.
class FolderTileBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int tileWidth = 150;
    static constexpr QSize folderSize{145, 115};
    static constexpr int nameGap = 5;
    static constexpr int nameHeight = 36;
    static constexpr int tileHeight = 115 + nameGap + nameHeight;

    QSize sizeHint() const override { return {tileWidth, tileHeight}; }
    // Where the folder is drawn, centred in the tile's width.
    QRect folderRect() const;

    // What a press, Enter or Space does.
    virtual void activate() = 0;

protected:
    explicit FolderTileBase(QWidget* parent = nullptr);

    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Draws the focus frame; subclasses that paint call it last.
    void paintFocusFrame(class QPainter& painter) const;
};
