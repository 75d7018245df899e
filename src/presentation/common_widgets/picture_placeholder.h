#pragma once

#include "presentation/constants/app_constants/app_colors.h"

#include <QColor>
#include <QRectF>

class QPainter;

// What stands where a server picture is not (yet) shown: a grey ground, a turning ring while it
// comes, and a framed landscape with a cut through it when there should be a picture and there
// is none. Shared by the picture widget and the painted tiles of the grids.
class PicturePlaceholder {
public:
    static constexpr QColor ground = AppColors::paleGrey;
    static constexpr QColor sign = AppColors::midGrey;

    static void paintMissingSign(QPainter& painter, const QRectF& box);
    // An arc of three quarters turned by `angle` degrees, inscribed in `box`.
    static void paintRing(QPainter& painter, const QRectF& box, const QColor& colour, qreal angle);
};
