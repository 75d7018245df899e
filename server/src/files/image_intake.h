#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>

namespace zserver {

// A picture as it will be stored.
struct AcceptedImage {
    QByteArray bytes;
    std::string format; // "jpeg" or "png"
    int width = 0;
    int height = 0;
    bool foreignColours = false; // an embedded colour profile other than sRGB
};

// Checks an uploaded file by its content, not by its name: JPEG and PNG are kept byte for byte
// (after proving they decode); other formats Qt can read (BMP, GIF) are converted to PNG;
// anything else is refused (415 unsupported_file_type) whatever its size. The size and the
// pixel count of a picture are checked before decoding (413).
class ImageIntake {
public:
    ImageIntake(std::int64_t maxPixels, std::size_t maxBytes);

    AcceptedImage accept(const std::string& content) const;

private:
    std::int64_t m_maxPixels;
    std::size_t m_maxBytes;
};

} // namespace zserver
