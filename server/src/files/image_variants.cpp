#include "files/image_variants.h"

#include "base/secure_random.h"
#include "files/colour_profile.h"
#include "files/file_store.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <filesystem>
#include <stdexcept>

namespace zserver {

std::optional<int> ImageVariants::boxOf(std::string_view quality) {
    if (quality == "ld")
        return 256;
    if (quality == "md")
        return 800;
    if (quality == "hd")
        return 1600;
    return std::nullopt;
}

std::string ImageVariants::pathFor(const FileRow& file, std::string_view quality) const {
    const auto box = boxOf(quality);
    const bool fits = box && file.width <= *box && file.height <= *box;
    if (!box || (fits && !file.foreignColours))
        return m_store.originalPath(file);
    const std::string target = m_store.variantPath(file, quality);
    if (QFile::exists(QString::fromStdString(target)))
        return target;

    QImageReader reader(QString::fromStdString(m_store.originalPath(file)));
    reader.setAutoTransform(true);
    // JPEG decodes straight at the smaller size; other formats are scaled after decoding.
    const QSize original(file.width, file.height);
    const QSize scaled =
        fits ? original : original.scaled(*box, *box, Qt::KeepAspectRatio).expandedTo({1, 1});
    reader.setScaledSize(scaled);
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error("a stored picture could not be decoded");
    ColourProfile::toSrgb(image);

    // Written under a private name and renamed, so a concurrent request never sees half a file.
    const QString temporary = QString::fromStdString(m_store.cacheDirectory() + "/." + SecureRandom::hexId());
    QImageWriter writer(temporary, file.format.c_str());
    if (file.format == "jpeg")
        writer.setQuality(85);
    if (!writer.write(image)) {
        QFile::remove(temporary);
        throw std::runtime_error("a scaled picture could not be written");
    }
    std::error_code error;
    std::filesystem::rename(temporary.toStdString(), target, error);
    if (error) {
        QFile::remove(temporary);
        throw std::runtime_error("a scaled picture could not be stored");
    }
    return target;
}

} // namespace zserver
