#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>

class QIODevice;

namespace zserver {

// A picture as it will be stored: JPEG and PNG as they came (`converted` empty), other formats
// as the PNG they were turned into.
struct AcceptedImage {
    QByteArray converted;
    std::string format; // "jpeg" or "png"
    int width = 0;
    int height = 0;
    bool foreignColours = false; // an embedded colour profile other than sRGB
};

// Checks an uploaded file by its content, not by its name: JPEG and PNG are kept byte for byte
// (after proving they decode: JPEG at a fraction of its size, PNG row by row, so neither needs
// the memory of the whole picture); other formats Qt can read (BMP, GIF) are converted to PNG;
// anything else is refused (415 unsupported_file_type) whatever its size. The size and the
// pixel count of a picture are checked from its header before decoding (413). Decoding is
// allowed the memory that `maxPixels` pixels need (Qt's default would refuse a 16-bit picture
// of 24 MP).
class ImageIntake {
public:
    ImageIntake(std::int64_t maxPixels, std::size_t maxBytes);

    // `size` bytes were sent; `truncated` when the device holds only their beginning.
    AcceptedImage accept(QIODevice& device, std::uint64_t size, bool truncated) const;

private:
    std::int64_t m_maxPixels;
    std::size_t m_maxBytes;
};

} // namespace zserver
