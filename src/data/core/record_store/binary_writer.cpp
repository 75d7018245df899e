#include "data/core/record_store/binary_writer.h"

#include "data/core/record_store/record_store_error.h"

#include <limits>

void BinaryWriter::writeUint32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        writeByte(uint8_t(value >> shift));
}

void BinaryWriter::writeText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        throw RecordStoreError("Text too long for the record store.");
    writeUint32(uint32_t(utf8.size()));
    m_bytes.append(utf8);
}
