#pragma once

#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <string>

// Encoded pictures for upload tests.
class TestImages {
public:
    // A picture of the given size in "PNG", "JPEG", "BMP" or "GIF", with a gradient so it is not blank.
    static std::string encoded(int width, int height, const char* format);
    // A picture of one colour that carries the colour space `space` as an embedded ICC profile.
    static std::string tagged(int width, int height, QRgb colour, const QColorSpace& space,
                              const char* format);
    static QImage decode(const std::string& bytes);
};
