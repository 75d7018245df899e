#include "files/image_intake.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "files/colour_profile.h"
#include "files/png_check.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace zserver {

namespace {

ApiError notAPicture() {
    return ApiError(415, ErrorCode::UnsupportedFileType, "The file is not a JPEG, PNG, BMP or GIF picture.");
}

// What decoding `pixels` pixels may take: 8 bytes each (16-bit RGBA), in megabytes.
int allocationLimitFor(std::int64_t pixels) {
    return int(std::min<std::int64_t>(pixels * 8 / (1024 * 1024) + 1, 1 << 20));
}

} // namespace

ImageIntake::ImageIntake(std::int64_t maxPixels, std::size_t maxBytes) : m_maxPixels(maxPixels), m_maxBytes(maxBytes) {
    // Process-wide: the scaled copies and reports decode the same pictures.
    QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), allocationLimitFor(maxPixels)));
}

AcceptedImage ImageIntake::accept(QIODevice& device, std::uint64_t size, bool truncated) const {
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    // The kind comes first, so a large file that is no picture (a phone's video beside its
    // photos) counts as one to leave out rather than as a picture too large to take.
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "png" && format != "bmp" && format != "gif")
        throw notAPicture();
    if (truncated || size > m_maxBytes)
        throw ApiError(413, ErrorCode::PayloadTooLarge, "A file is larger than the server accepts.");
    const QSize dimensions = reader.size();
    if (!dimensions.isValid() || dimensions.isEmpty())
        throw notAPicture();
    if (std::int64_t(dimensions.width()) * dimensions.height() > m_maxPixels)
        throw ApiError(413, ErrorCode::ImageTooLarge, "The picture has more pixels than the server accepts.");
    AcceptedImage accepted;
    accepted.width = dimensions.width();
    accepted.height = dimensions.height();
    if (format == "png") {
        device.seek(0);
        const PngCheck::Outcome checked = PngCheck::read(device);
        if (!checked.readable)
            throw notAPicture();
        accepted.foreignColours = ColourProfile::isForeign(checked.colourSpace);
        accepted.format = "png";
        return accepted;
    }
    // JPEG decodes at a fraction of its size, which proves it readable at little cost.
    if (format == "jpeg")
        reader.setScaledSize(dimensions.scaled(256, 256, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage image = reader.read();
    if (image.isNull())
        throw notAPicture();
    accepted.foreignColours = ColourProfile::isForeign(image.colorSpace());
    if (format == "jpeg") {
        accepted.format = "jpeg";
        return accepted;
    }
    QBuffer out(&accepted.converted);
    out.open(QIODevice::WriteOnly);
    if (!QImageWriter(&out, "png").write(image))
        throw notAPicture();
    accepted.format = "png";
    return accepted;
}

} // namespace zserver
