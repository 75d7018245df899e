#pragma once

#include "presentation/views/annotation/paint_info.h"

#include <QImage>
#include <QPen>
#include <QRectF>

class QPainter;

namespace annotation {

class Controller;

// Draws a picture with its annotations, in the picture's own pixel space: the picture, every
// finished annotation oldest first, then the shape being dragged. The finished part is kept
// as one composed image of the picture's size, redrawn only when the history changes (and
// then only the new entries when the change was an append), so a frame during a drag costs
// the same whatever the history holds. A finished shape being moved or reshaped is left out
// of the composed image for the length of that drag and drawn over it on each frame.
// Serves both the editor's view and the export.
class DrawImage {
public:
    DrawImage(QImage picture, const Controller& controller);

    const QImage& picture() const { return m_picture; }
    QSize size() const { return m_picture.size(); }

    // The picture with every finished annotation (but the one of a live edit), brought up to
    // date first.
    const QImage& composed();
    // Changes whenever `composed` gives other pixels.
    quint64 composedVersion() const { return m_composedVersion; }
    // The composed picture, the live edit's entry and, during a drag, the preview, on a canvas
    // of the picture's size.
    void paint(QPainter& painter);
    // The finished shape being moved or reshaped, if any.
    void paintLive(QPainter& painter) const;
    // Every finished annotation in place, whatever is being dragged: what the export shows.
    QImage finished();

    // The same pixels as `composed`, drawn in one pass without any caching.
    static QImage paintDirect(const QImage& picture, const QList<PaintInfo>& history);
    static void paintEntry(QPainter& painter, const PaintInfo& entry, QSizeF canvas);
    static void paintPreview(QPainter& painter, const Controller& controller);
    // The arrow from `a` to `b`: the line, and a head `w` long and 4w/3 wide with its tip on b.
    static void paintArrow(QPainter& painter, QPointF a, QPointF b, const QPen& pen);
    // The head's outline in the frame of its tip, for a stroke width `w`.
    static QPolygonF arrowHead(double strokeWidth);
    // Free-hand points: a segment between two present points, a dot for a point before a null.
    static void paintStrokes(QPainter& painter, const QList<std::optional<QPointF>>& points, const QPen& pen);
    // The circle through `start` centred on `end`.
    static QRectF circleBounds(QPointF start, QPointF end);

    static QFont textFont(double strokeWidth);
    // Where a text of the given laid-out size goes: centred on the anchor, height rounded up.
    static QPointF textTopLeft(QSizeF laidOut, QPointF anchor);
    // The box a text entry is drawn in on a canvas of `canvas` size.
    static QRectF textBox(const PaintInfo& entry, QSizeF canvas);
    static constexpr int textFlags = Qt::AlignHCenter | Qt::TextWordWrap;

private:
    QImage m_picture;
    const Controller& m_controller;
    QImage m_composed;
    qsizetype m_composedCount = -1;
    quint64 m_composedPrefix = 0;
    std::optional<int> m_composedWithout;
    quint64 m_composedVersion = 0;
};

} // namespace annotation
