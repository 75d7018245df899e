#include "files/colour_profile.h"

#include <QColorSpace>
#include <QImage>

namespace zserver {

bool ColourProfile::isForeign(const QImage& image) {
    return isForeign(image.colorSpace());
}

bool ColourProfile::isForeign(const QColorSpace& space) {
    return space.isValid() && space != QColorSpace(QColorSpace::SRgb);
}

void ColourProfile::toSrgb(QImage& image) {
    if (!isForeign(image))
        return;
    // The conversion works on true-colour pixels only.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.convertToColorSpace(QColorSpace::SRgb);
}

} // namespace zserver
