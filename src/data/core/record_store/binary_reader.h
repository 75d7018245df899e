#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Reads little-endian numbers and UTF-8 texts from a fixed window of bytes. Every read
// checks the bytes left first, so a damaged length can never read past the window.
class BinaryReader {
public:
    BinaryReader(const char* data, qsizetype size) : m_data(data), m_size(size) {}
    explicit BinaryReader(const QByteArray& bytes) : BinaryReader(bytes.constData(), bytes.size()) {}

    qsizetype position() const { return m_position; }
    qsizetype available() const { return m_size - m_position; }

    uint8_t readByte();
    uint32_t readUint32();
    QString readUtf8(qsizetype byteCount);

private:
    void require(qsizetype count) const;

    const char* m_data;
    qsizetype m_size;
    qsizetype m_position = 0;
};
