#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Appends little-endian numbers and UTF-8 texts to a byte buffer.
class BinaryWriter {
public:
    void writeByte(uint8_t value) { m_bytes.append(char(value)); }
    void writeUint32(uint32_t value);
    // The UTF-8 bytes of the text, after their count as a 32-bit number.
    void writeText(const QString& text);
    void writeBytes(const QByteArray& bytes) { m_bytes.append(bytes); }

    const QByteArray& bytes() const { return m_bytes; }
    qsizetype size() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
};
