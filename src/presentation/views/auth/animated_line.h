#pragma once

#include "presentation/views/auth/strike_line_painter.h"

#include <QVariantAnimation>
#include <QWidget>
#include <chrono>
#include <memory>

// A strike line that animates its progress from 1 to 0 (linear, 200 ms) when it is first
// shown, painting every step with its painter. Takes no pointer input.
class AnimatedLine : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duration{200};

    qreal progress() const { return m_progress; }
    const StrikeLinePainter& painter() const { return *m_painter; }
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }

protected:
    AnimatedLine(std::unique_ptr<StrikeLinePainter> painter, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<StrikeLinePainter> m_painter;
    QVariantAnimation m_animation;
    qreal m_progress = 1.0;
    bool m_started = false;
};
