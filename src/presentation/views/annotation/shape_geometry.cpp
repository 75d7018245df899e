/*
 * Answers geometric questions about a finished annotation from its mode and offsets, and makes
 * moved or reshaped copies of it. Nothing is stored between calls and the annotation passed in
 * stays unchanged. For picking, hit tries the outlines of the whole history before it tries the
 * insides. For reshaping, the index found by handleAt is passed to reshaped, and both build their
 * list with handles, so the order of that list ties them together. Text boxes, the arrow head and
 * the circle's box come from DrawImage.
 */
#include "presentation/views/annotation/shape_geometry.h"

#include "presentation/views/annotation/draw_image.h"

#include <QLineF>
#include <QTransform>
#include <QtMath>

namespace annotation {

namespace {
// Guards the dereferencing of offsets 0 and 1 in the two-point modes; further offsets are ignored.
bool twoPoints(const PaintInfo& entry) {
    return entry.offsets.size() >= 2 && entry.offsets.at(0) && entry.offsets.at(1);
}
} // namespace

double ShapeGeometry::distanceToSegment(QPointF point, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    // Position of the nearest point along the segment, 0 at a and 1 at b. A segment without length
    // would divide by zero, so it is measured from a.
    double t = lengthSquared > 0 ? QPointF::dotProduct(point - a, ab) / lengthSquared : 0.0;
    // Keeps the nearest point on the segment instead of the endless line: from (13, 4) to the
    // segment (0, 0)-(10, 0), t is 1.3, becomes 1, and the distance is 5.
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return QLineF(point, nearest).length();
}

bool ShapeGeometry::touchesOutline(const PaintInfo& entry, QPointF point, QSizeF canvas, double reach) {
    switch (entry.mode) {
    case PaintMode::freeStyle:
        for (qsizetype j = 0; j < entry.offsets.size(); ++j) {
            const std::optional<QPointF>& from = entry.offsets.at(j);
            if (!from)
                continue;
            // A point followed by a null, or the last one, is measured as a segment to itself.
            // That makes single dots hittable and leaves the gap between two strokes untouched.
            const std::optional<QPointF> to =
                j + 1 < entry.offsets.size() ? entry.offsets.at(j + 1) : std::nullopt;
            if (distanceToSegment(point, *from, to.value_or(*from)) <= reach)
                return true;
        }
        return false;
    case PaintMode::rect: {
        if (!twoPoints(entry))
            return false;
        // A drag up or to the left gives a negative width or height, which normalized turns round.
        // Only the four sides are tested; the interior is left to inside.
        const QRectF r = QRectF(*entry.offsets.at(0), *entry.offsets.at(1)).normalized();
        return distanceToSegment(point, r.topLeft(), r.topRight()) <= reach ||
               distanceToSegment(point, r.topRight(), r.bottomRight()) <= reach ||
               distanceToSegment(point, r.bottomRight(), r.bottomLeft()) <= reach ||
               distanceToSegment(point, r.bottomLeft(), r.topLeft()) <= reach;
    }
    case PaintMode::circle: {
        if (!twoPoints(entry))
            return false;
        const QPointF centre = *entry.offsets.at(1);
        const double radius = QLineF(*entry.offsets.at(0), centre).length();
        // Measures how far the point is from the rim, on either side: with radius 50 and reach 5,
        // distances from 45 to 55 from the centre count.
        return std::abs(QLineF(point, centre).length() - radius) <= reach;
    }
    case PaintMode::arrow: {
        if (!twoPoints(entry))
            return false;
        const QPointF a = *entry.offsets.at(0);
        const QPointF b = *entry.offsets.at(1);
        if (distanceToSegment(point, a, b) <= reach)
            return true;
        // Places the head's outline at the end point, turned to the arrow's direction. QTransform
        // applies the later call to the points first, so the outline is rotated about its own
        // origin and then carried to b; swapping the calls would swing it round the picture's
        // origin. For an arrow from (0, 0) to (0, 10) the angle is 90 degrees.
        QTransform frame;
        frame.translate(b.x(), b.y());
        frame.rotate(qRadiansToDegrees(std::atan2(b.y() - a.y(), b.x() - a.x())));
        return frame.map(DrawImage::arrowHead(entry.strokeWidth)).containsPoint(point, Qt::OddEvenFill);
    }
    case PaintMode::text:
        return DrawImage::textBox(entry, canvas).adjusted(-reach, -reach, reach, reach).contains(point);
    case PaintMode::select:
        return false;
    }
    return false;
}

bool ShapeGeometry::inside(const PaintInfo& entry, QPointF point, QSizeF canvas) {
    switch (entry.mode) {
    case PaintMode::rect:
        return twoPoints(entry) &&
               QRectF(*entry.offsets.at(0), *entry.offsets.at(1)).normalized().contains(point);
    case PaintMode::circle:
        return twoPoints(entry) && QLineF(point, *entry.offsets.at(1)).length() <=
                                       QLineF(*entry.offsets.at(0), *entry.offsets.at(1)).length();
    case PaintMode::text:
        return DrawImage::textBox(entry, canvas).contains(point);
    // Free-hand strokes and arrows enclose nothing, so they can be picked only through
    // touchesOutline.
    default:
        return false;
    }
}

std::optional<int> ShapeGeometry::hit(const QList<PaintInfo>& history, QPointF point, QSizeF canvas,
                                      double tolerance) {
    // Runs from the end of the list because the newest annotation is last. The reach grows with
    // the stroke: width 6 and tolerance 4 give 3 + 4 = 7 picture pixels.
    for (int i = int(history.size()) - 1; i >= 0; --i) {
        if (touchesOutline(history.at(i), point, canvas, history.at(i).strokeWidth / 2 + tolerance))
            return i;
    }
    // A separate second pass, so that an older shape's outline can still be picked through the
    // interior of a newer, larger rectangle.
    for (int i = int(history.size()) - 1; i >= 0; --i) {
        if (inside(history.at(i), point, canvas))
            return i;
    }
    return std::nullopt;
}

QRectF ShapeGeometry::bounds(const PaintInfo& entry, QSizeF canvas) {
    const double half = entry.strokeWidth / 2;
    switch (entry.mode) {
    case PaintMode::freeStyle: {
        QRectF box;
        for (const std::optional<QPointF>& point : entry.offsets) {
            if (point)
                box = box.isNull() ? QRectF(*point, QSizeF(0, 0)) : box.united(QRectF(*point, QSizeF(0, 0)));
        }
        return box.adjusted(-half, -half, half, half);
    }
    case PaintMode::rect:
        return twoPoints(entry) ? QRectF(*entry.offsets.at(0), *entry.offsets.at(1))
                                      .normalized()
                                      .adjusted(-half, -half, half, half)
                                : QRectF();
    case PaintMode::circle:
        return twoPoints(entry) ? DrawImage::circleBounds(*entry.offsets.at(0), *entry.offsets.at(1))
                                      .adjusted(-half, -half, half, half)
                                : QRectF();
    case PaintMode::arrow: {
        if (!twoPoints(entry))
            return {};
        // Leaves more room than half the stroke because of the head: a stroke of 6 adds 4 + 3 = 7
        // on each side.
        const double head = entry.strokeWidth * 2 / 3 + half;
        return QRectF(*entry.offsets.at(0), *entry.offsets.at(1))
            .normalized()
            .adjusted(-head, -head, head, head);
    }
    case PaintMode::text:
        return DrawImage::textBox(entry, canvas);
    case PaintMode::select:
        return {};
    }
    return {};
}

QList<ShapeGeometry::Handle> ShapeGeometry::handles(const PaintInfo& entry) {
    if (!twoPoints(entry))
        return {};
    const QPointF p0 = *entry.offsets.at(0);
    const QPointF p1 = *entry.offsets.at(1);
    switch (entry.mode) {
    case PaintMode::rect:
        // Goes round from the start corner. With offsets (10, 10) and (50, 30), the second handle
        // sits at (50, 10), taking its x from offset 1 and its y from offset 0.
        return {{p0, 0, 0}, {QPointF(p1.x(), p0.y()), 1, 0}, {p1, 1, 1}, {QPointF(p0.x(), p1.y()), 0, 1}};
    case PaintMode::circle: {
        // Four points on the rim: top, right, bottom and left. The start offset gives only the
        // radius and need not lie under a handle.
        const double r = QLineF(p0, p1).length();
        return {{p1 + QPointF(0, -r), 0, 0},
                {p1 + QPointF(r, 0), 0, 0},
                {p1 + QPointF(0, r), 0, 0},
                {p1 + QPointF(-r, 0), 0, 0}};
    }
    case PaintMode::arrow:
        return {{p0, 0, 0}, {p1, 1, 1}};
    default:
        return {};
    }
}

std::optional<int> ShapeGeometry::handleAt(const PaintInfo& entry, QPointF point, double tolerance) {
    const QList<Handle> all = handles(entry);
    for (int i = 0; i < all.size(); ++i) {
        // When a small shape's handles overlap, the first in list order wins. Half the stroke is
        // not added to the tolerance here.
        if (QLineF(point, all.at(i).position).length() <= tolerance)
            return i;
    }
    return std::nullopt;
}

PaintInfo ShapeGeometry::moved(const PaintInfo& entry, QPointF delta, QSizeF canvas) {
    PaintInfo result = entry;
    // A text without a centre has no point to shift, so it first gets the canvas centre: on 800 x
    // 600, a delta of (10, -20) puts it at (410, 280).
    if (entry.mode == PaintMode::text && (entry.offsets.isEmpty() || !entry.offsets.first())) {
        result.offsets = {QPointF(canvas.width() / 2, canvas.height() / 2) + delta};
        return result;
    }
    for (std::optional<QPointF>& point : result.offsets) {
        // Nulls stay where they are, which keeps the strokes apart.
        if (point)
            *point += delta;
    }
    return result;
}

PaintInfo ShapeGeometry::reshaped(const PaintInfo& entry, int handle, QPointF point) {
    const QList<Handle> all = handles(entry);
    // Also the way out for free-hand strokes and texts, which have no handles.
    if (handle < 0 || handle >= all.size())
        return entry;
    PaintInfo result = entry;
    const Handle& chosen = all.at(handle);
    switch (entry.mode) {
    case PaintMode::rect: {
        QPointF px = *result.offsets[chosen.x];
        px.setX(point.x());
        result.offsets[chosen.x] = px;
        // Must be read after the x has been written back: at the start and end corners both
        // indices name the same offset, and an earlier copy would undo the new x. The offsets are
        // not normalized, so a corner can be dragged past its opposite and the handle index still
        // fits.
        QPointF py = *result.offsets[chosen.y];
        py.setY(point.y());
        result.offsets[chosen.y] = py;
        break;
    }
    case PaintMode::circle:
        // The radius becomes the distance from the centre, offset 1, to the pointer.
        result.offsets[0] = point;
        break;
    case PaintMode::arrow:
        result.offsets[chosen.x] = point;
        break;
    default:
        break;
    }
    return result;
}

} // namespace annotation
