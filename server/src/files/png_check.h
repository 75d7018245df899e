#pragma once

#include <QColorSpace>

class QIODevice;

namespace zserver {

// Proves a PNG readable by decoding it row by row with libpng (Qt's reader holds the whole
// picture even when asked for a smaller one: 190 MB for a 16-bit 6000 × 4000 photo), checking
// every chunk's checksum and the compressed data to the end. The colour space is the one Qt
// would give the decoded picture: the embedded profile, sRGB, or sRGB primaries with the
// file's gamma.
class PngCheck {
public:
    struct Outcome {
        bool readable = false;
        QColorSpace colourSpace;
    };

    static Outcome read(QIODevice& device);
};

} // namespace zserver
