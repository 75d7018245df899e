#pragma once

#include "presentation/views/auth/strike_line_painter.h"

// The strike that goes away as the password is shown: the full diagonal to the top-right
// corner at progress 1 shrinks to nothing at 0.
class LineStartingPainter final : public StrikeLinePainter {
public:
    QPointF endPoint(const QSizeF& size, qreal progress) const override {
        return {size.width() * progress, size.height() - size.height() * progress};
    }
};
