#include "files/picture_storage.h"

#include "base/iso_time.h"
#include "base/secure_random.h"
#include "files/file_store.h"
#include "files/image_intake.h"

namespace zserver {

FileRow PictureStorage::store(const std::string& content) const {
    const AcceptedImage image = m_intake.accept(content);
    FileRow row;
    row.id = SecureRandom::hexId();
    row.format = image.format;
    row.bytes = image.bytes.size();
    row.width = image.width;
    row.height = image.height;
    row.foreignColours = image.foreignColours;
    row.createdAt = IsoTime::now();
    m_store.write(row, image.bytes);
    return row;
}

void PictureStorage::discard(const FileRow& file) const {
    m_store.remove(file);
}

} // namespace zserver
