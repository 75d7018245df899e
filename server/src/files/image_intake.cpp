#include "files/image_intake.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "files/colour_profile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace zserver {

namespace {

ApiError notAPicture() {
    return ApiError(415, ErrorCode::UnsupportedFileType, "The file is not a JPEG, PNG, BMP or GIF picture.");
}

} // namespace

ImageIntake::ImageIntake(std::int64_t maxPixels, std::size_t maxBytes)
    : m_maxPixels(maxPixels), m_maxBytes(maxBytes) {}

AcceptedImage ImageIntake::accept(const std::string& content) const {
    // Read in place: the content may be a large file that is then turned away.
    QByteArray bytes = QByteArray::fromRawData(content.data(), qsizetype(content.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // The kind comes first, so a large file that is no picture (a phone's video beside its
    // photos) counts as one to leave out rather than as a batch too large to take.
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "png" && format != "bmp" && format != "gif")
        throw notAPicture();
    if (content.size() > m_maxBytes)
        throw ApiError(413, ErrorCode::PayloadTooLarge, "A file is larger than the server accepts.");
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        throw notAPicture();
    if (std::int64_t(size.width()) * size.height() > m_maxPixels)
        throw ApiError(413, ErrorCode::ImageTooLarge, "The picture has more pixels than the server accepts.");
    // JPEG decodes at a fraction of its size, which proves it readable at little cost.
    if (format == "jpeg")
        reader.setScaledSize(size.scaled(256, 256, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage image = reader.read();
    if (image.isNull())
        throw notAPicture();
    AcceptedImage accepted;
    accepted.width = size.width();
    accepted.height = size.height();
    accepted.foreignColours = ColourProfile::isForeign(image);
    if (format == "jpeg" || format == "png") {
        accepted.format = format.toStdString();
        accepted.bytes = QByteArray::fromStdString(content);
        return accepted;
    }
    QBuffer out(&accepted.bytes);
    out.open(QIODevice::WriteOnly);
    if (!QImageWriter(&out, "png").write(image))
        throw notAPicture();
    accepted.format = "png";
    return accepted;
}

} // namespace zserver
