#pragma once

#include "presentation/views/annotation/paint_info.h"

#include <QRectF>

namespace annotation {

// What the select tool needs of a finished annotation: whether a point touches it, its
// bounds, its handles, and the annotation moved or reshaped.
class ShapeGeometry {
public:
    // A corner or end the pointer can drag. For a rectangle `x`/`y` name the offsets whose x and
    // y the handle moves; an arrow's ends move offset `x` as a whole; a circle's rim handles set
    // its start (the centre stays).
    struct Handle {
        QPointF position;
        int x = 0;
        int y = 0;
    };

    // The newest annotation within `tolerance` (picture pixels, added to half the stroke)
    // of `point`; outlines win over the inside of rectangles, circles and texts.
    static std::optional<int> hit(const QList<PaintInfo>& history, QPointF point, QSizeF canvas,
                                  double tolerance);
    static QRectF bounds(const PaintInfo& entry, QSizeF canvas);
    static QList<Handle> handles(const PaintInfo& entry);
    static std::optional<int> handleAt(const PaintInfo& entry, QPointF point, double tolerance);

    static PaintInfo moved(const PaintInfo& entry, QPointF delta, QSizeF canvas);
    static PaintInfo reshaped(const PaintInfo& entry, int handle, QPointF point);

    static double distanceToSegment(QPointF point, QPointF a, QPointF b);

private:
    static bool touchesOutline(const PaintInfo& entry, QPointF point, QSizeF canvas, double reach);
    static bool inside(const PaintInfo& entry, QPointF point, QSizeF canvas);
};

} // namespace annotation
