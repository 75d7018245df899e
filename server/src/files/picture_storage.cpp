#include "files/picture_storage.h"

#include "base/iso_time.h"
#include "base/secure_random.h"
#include "files/file_store.h"
#include "files/image_intake.h"

#include <QBuffer>

namespace zserver {

FileRow PictureStorage::store(QIODevice& content, std::uint64_t size, bool truncated) const {
    const AcceptedImage image = m_intake.accept(content, size, truncated);
    FileRow row;
    row.id = SecureRandom::hexId();
    row.format = image.format;
    row.bytes = image.converted.isEmpty() ? std::int64_t(size) : image.converted.size();
    row.width = image.width;
    row.height = image.height;
    row.foreignColours = image.foreignColours;
    row.createdAt = IsoTime::now();
    if (image.converted.isEmpty())
        m_store.write(row, content);
    else
        m_store.write(row, image.converted);
    return row;
}

FileRow PictureStorage::store(const std::string& content) const {
    // Read in place: the content may be a large file that is then turned away.
    QByteArray bytes = QByteArray::fromRawData(content.data(), qsizetype(content.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return store(buffer, content.size(), false);
}

void PictureStorage::discard(const FileRow& file) const {
    m_store.remove(file);
}

} // namespace zserver
