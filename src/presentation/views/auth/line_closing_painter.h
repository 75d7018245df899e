#pragma once

#include "presentation/views/auth/strike_line_painter.h"

// The strike that is drawn in as the password is hidden: nothing at progress 1, the full
// diagonal at 0. (The vertical coordinate follows the width; the control is square.)
class LineClosingPainter final : public StrikeLinePainter {
public:
    QPointF endPoint(const QSizeF& size, qreal progress) const override {
        return {size.width() - size.width() * progress, size.width() * progress};
    }
};
