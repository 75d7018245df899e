#include "presentation/views/annotation/gestures.h"

#include "presentation/views/annotation/controller.h"
#include "presentation/views/annotation/shape_geometry.h"

namespace annotation {

Gestures::Gestures(Controller& controller, QSizeF canvas) : m_controller(controller), m_canvas(canvas) {}

void Gestures::press(QPointF point, double tolerance) {
    cancel();
    m_pressed = point;
    m_moved = false;
    m_kind = Kind::draw;
    if (m_controller.mode() == PaintMode::text) {
        m_kind = Kind::moveText;
        return;
    }
    if (m_controller.mode() != PaintMode::select)
        return;
    const QList<PaintInfo>& history = m_controller.paintHistory();
    if (const std::optional<int> selected = m_controller.selectedIndex()) {
        if (const std::optional<int> handle =
                ShapeGeometry::handleAt(history.at(*selected), point, tolerance)) {
            m_kind = Kind::reshape;
            m_handle = *handle;
            m_original = history.at(*selected);
            m_controller.beginLiveEdit(*selected);
            return;
        }
    }
    const std::optional<int> hit = ShapeGeometry::hit(history, point, m_canvas, tolerance);
    m_controller.select(hit);
    if (!hit) {
        m_pressed.reset();
        return;
    }
    m_kind = Kind::moveShape;
    m_original = history.at(*hit);
    m_controller.beginLiveEdit(*hit);
}

void Gestures::move(QPointF point) {
    if (!m_pressed)
        return;
    switch (m_kind) {
    case Kind::moveShape:
        m_controller.setLiveEdit(ShapeGeometry::moved(m_original, point - *m_pressed, m_canvas));
        return;
    case Kind::reshape:
        m_controller.setLiveEdit(ShapeGeometry::reshaped(m_original, m_handle, point));
        return;
    case Kind::moveText:
    case Kind::draw:
        if (!m_moved) {
            m_moved = true;
            movement(*m_pressed);
        }
        movement(point);
        return;
    }
}

void Gestures::movement(QPointF point) {
    m_controller.setInProgress(true);
    if (!m_controller.start())
        m_controller.setStart(point);
    m_controller.setEnd(point);
    if (m_controller.mode() == PaintMode::freeStyle)
        m_controller.addOffsets(point);
    if (m_kind == Kind::moveText && m_controller.onTextUpdateMode()) {
        const int index = m_controller.latestTextIndex();
        if (m_controller.liveEditIndex() != index)
            m_controller.beginLiveEdit(index);
        PaintInfo text = m_controller.paintHistory().at(index);
        text.offsets = {point};
        m_controller.setLiveEdit(std::move(text));
    }
}

void Gestures::release() {
    if (!m_pressed)
        return;
    m_pressed.reset();
    if (m_kind == Kind::moveShape || m_kind == Kind::reshape) {
        m_controller.commitLiveEdit();
        return;
    }
    if (!m_moved)
        return;
    m_controller.setInProgress(false);
    const std::optional<QPointF> start = m_controller.start();
    const std::optional<QPointF> end = m_controller.end();
    const PaintMode mode = m_controller.mode();
    if (m_kind == Kind::moveText) {
        m_controller.commitLiveEdit();
    } else if (start && end && mode == PaintMode::freeStyle) {
        m_controller.addOffsets(std::nullopt);
        PaintInfo stroke{
            mode, m_controller.color(), m_controller.scaledStrokeWidth(), m_controller.offsets(), {}};
        m_controller.clearOffsets();
        m_controller.addPaintInfo(std::move(stroke));
    } else if (start && end && mode != PaintMode::text && mode != PaintMode::select) {
        m_controller.addPaintInfo(
            {mode, m_controller.color(), m_controller.scaledStrokeWidth(), {start, end}, {}});
    }
    m_controller.resetStartAndEnd();
}

bool Gestures::cancel() {
    if (!m_pressed)
        return false;
    m_pressed.reset();
    m_controller.cancelLiveEdit();
    if (m_moved) {
        m_controller.setInProgress(false);
        m_controller.clearOffsets();
        m_controller.resetStartAndEnd();
    }
    m_moved = false;
    return true;
}

} // namespace annotation
