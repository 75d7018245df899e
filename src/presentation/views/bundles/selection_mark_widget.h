#pragma once

#include <QAbstractButton>

class QPainter;

// The round mark at a tile's top right that says whether the picture is marked: green with a
// white check when it is, half-transparent grey with a small white dot when it is not.
// Pressing it asks for the mark to change; the owner decides.
class SelectionMarkWidget : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int diameter = 18;

    explicit SelectionMarkWidget(QWidget* parent = nullptr);

    bool isMarked() const { return m_marked; }
    void setMarked(bool marked);

    QSize sizeHint() const override { return {diameter, diameter}; }
    // The mark as it looks, into `box` (painted tiles draw it the same way).
    static void paintMark(QPainter& painter, const QRectF& box, bool marked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_marked = false;
};
