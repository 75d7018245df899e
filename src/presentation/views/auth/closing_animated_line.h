#pragma once

#include "presentation/views/auth/animated_line.h"
#include "presentation/views/auth/line_closing_painter.h"

// The strike being drawn in: shown over the eye while the password is hidden.
class ClosingAnimatedLine final : public AnimatedLine {
    Q_OBJECT
public:
    explicit ClosingAnimatedLine(QWidget* parent = nullptr)
        : AnimatedLine(std::make_unique<LineClosingPainter>(), parent) {}
};
