#pragma once

#include "presentation/views/annotation/paint_info.h"

#include <QSizeF>

namespace annotation {

class Controller;

// Turns pointer drags (already in picture coordinates) into edits of the controller, by mode:
// drawing tools make a shape, text mode moves the newest text, the select tool picks, moves
// and reshapes finished shapes. A press alone changes nothing while drawing; the pressed
// point becomes the drag's first point once the pointer moves.
class Gestures {
public:
    Gestures(Controller& controller, QSizeF canvas);

    // `tolerance` is how far (picture pixels) a press may miss a shape or handle.
    void press(QPointF point, double tolerance);
    void move(QPointF point);
    void release();
    // Drops a drag in progress without keeping anything; false when there was none.
    bool cancel();
    bool isDragging() const { return m_pressed.has_value(); }

private:
    enum class Kind { draw, moveShape, reshape, moveText };
    void movement(QPointF point);

    Controller& m_controller;
    QSizeF m_canvas;
    std::optional<QPointF> m_pressed;
    bool m_moved = false;
    Kind m_kind = Kind::draw;
    int m_handle = -1;
    PaintInfo m_original;
};

} // namespace annotation
