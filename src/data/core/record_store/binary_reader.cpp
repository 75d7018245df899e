#include "data/core/record_store/binary_reader.h"

#include "data/core/record_store/record_store_error.h"

void BinaryReader::require(qsizetype count) const {
    if (count < 0 || count > available())
        throw RecordStoreError("Not enough bytes available.");
}

uint8_t BinaryReader::readByte() {
    require(1);
    return static_cast<uint8_t>(m_data[m_position++]);
}

uint32_t BinaryReader::readUint32() {
    require(4);
    const auto* bytes = reinterpret_cast<const uint8_t*>(m_data + m_position);
    m_position += 4;
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

QString BinaryReader::readUtf8(qsizetype byteCount) {
    require(byteCount);
    const QString text = QString::fromUtf8(m_data + m_position, byteCount);
    m_position += byteCount;
    return text;
}
