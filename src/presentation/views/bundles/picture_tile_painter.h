#pragma once

#include <QPainterPath>
#include <QRect>
#include <QString>

class QPainter;

// What every picture tile draws the same way, local file or server picture: the rounded
// picture area and the name under it.
class PictureTilePainter {
public:
    static constexpr int pictureRadius = 12;
    static constexpr int nameGap = 6;
    static constexpr int nameLines = 2;

    static QPainterPath pictureArea(const QRect& picture);
    // Centred, at most two lines, the second cut with an ellipsis; starts `nameGap` below `top`.
    static void paintName(QPainter& painter, const QString& name, int top, int width);
};
