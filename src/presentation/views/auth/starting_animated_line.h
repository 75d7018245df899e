#pragma once

#include "presentation/views/auth/animated_line.h"
#include "presentation/views/auth/line_starting_painter.h"

// The strike disappearing: shown over the eye while the password is visible.
class StartingAnimatedLine final : public AnimatedLine {
    Q_OBJECT
public:
    explicit StartingAnimatedLine(QWidget* parent = nullptr)
        : AnimatedLine(std::make_unique<LineStartingPainter>(), parent) {}
};
