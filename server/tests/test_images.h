#pragma once

#include <QByteArray>
#include <QImage>
#include <string>

// Encoded pictures for upload tests.
class TestImages {
public:
    // A picture of the given size in "PNG", "JPEG", "BMP" or "GIF", with a gradient so it is not blank.
    static std::string encoded(int width, int height, const char* format);
    static QImage decode(const std::string& bytes);
};
