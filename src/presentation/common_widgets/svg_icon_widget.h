#pragma once

#include "presentation/constants/app_constants/svg_picture.h"

#include <QWidget>

// Shows one vector picture at a fixed size (the picture's own fixed size wins when it has
// one). Takes no pointer input, so clicks reach the control below it.
class SvgIconWidget : public QWidget {
    Q_OBJECT
public:
    SvgIconWidget(SvgPicture picture, QSize size, QWidget* parent = nullptr);

    const SvgPicture& picture() const { return m_picture; }
    void setPicture(SvgPicture picture);
    void setIconSize(QSize size);
    // Turns the picture by quarter turns clockwise.
    void setQuarterTurns(int turns);

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SvgPicture m_picture;
    QSize m_size;
    int m_quarterTurns = 0;
};
