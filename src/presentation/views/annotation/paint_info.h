#pragma once

#include "presentation/views/annotation/paint_mode.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

namespace annotation {

// One finished annotation, in the picture's own pixel space.
// offsets: free-hand — the points in order, a null after each stroke (a point followed by a
// null is a dot); rect, circle, arrow — start and end (a circle is centred on the end and
// passes through the start); text — empty (centred on the picture) or its centre.
struct PaintInfo {
    PaintMode mode = PaintMode::freeStyle;
    QColor color;
    double strokeWidth = 0.0; // already multiplied by the picture's stroke multiplier
    QList<std::optional<QPointF>> offsets;
    QString text;

    bool operator==(const PaintInfo&) const = default;
};

} // namespace annotation
