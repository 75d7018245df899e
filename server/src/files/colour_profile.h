#pragma once

class QColorSpace;
class QImage;

namespace zserver {

// Pictures are shown and printed as sRGB: nothing downstream (the PDF writer, the desktop
// client's painter) reads an embedded colour profile, so a wide-gamut photograph that keeps its
// own profile comes out washed out. Its colours are converted once, where a copy is made.
class ColourProfile {
public:
    // True when the picture carries a colour space other than sRGB.
    static bool isForeign(const QImage& image);
    static bool isForeign(const QColorSpace& space);
    // Converts such a picture to sRGB; others are left as they are.
    static void toSrgb(QImage& image);
};

} // namespace zserver
