#pragma once

namespace annotation {

// The kind of an annotation, and the tool that makes it. `select` makes nothing: it picks a
// finished shape to move, resize, recolour or delete.
enum class PaintMode { freeStyle, rect, circle, arrow, text, select };

} // namespace annotation
