#pragma once

#include <QPointF>
#include <QSizeF>

class QPainter;

// Draws the strike line of the show/hide-password control for an animation progress: a
// white line 4 wide from the bottom-left corner to an end point, and over it a grey line 2
// wide. Where the end point lies for a progress is what the two kinds differ in.
class StrikeLinePainter {
public:
    virtual ~StrikeLinePainter() = default;

    // The end point in a box of `size` at `progress` (animated from 1 to 0).
    virtual QPointF endPoint(const QSizeF& size, qreal progress) const = 0;

    static QPointF startPoint(const QSizeF& size) { return {0.0, size.height()}; }
    void paint(QPainter& painter, const QSizeF& size, qreal progress) const;
};
