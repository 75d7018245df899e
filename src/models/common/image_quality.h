#pragma once

#include <QString>

// The resolution at which the server scales a picture for display. The short names are the
// server's own quality codes; both spellings name the same three values.
enum class ImageQuality {
    low,
    medium,
    high,
    ld = low,
    md = medium,
    hd = high,
};

// The text appended to a picture's address, directly after it, even when the address already
// carries a query: the server reads it that way.
inline QString qualityText(ImageQuality quality) {
    switch (quality) {
    case ImageQuality::low:
        return QStringLiteral("?quality=ld");
    case ImageQuality::medium:
        return QStringLiteral("?quality=md");
    case ImageQuality::high:
        return QStringLiteral("?quality=hd");
    }
    return QStringLiteral("?quality=md");
}
