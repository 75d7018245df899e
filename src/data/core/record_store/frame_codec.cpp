#include "data/core/record_store/frame_codec.h"

#include "data/core/record_store/binary_reader.h"
#include "data/core/record_store/binary_writer.h"
#include "data/core/record_store/value_codec.h"

#include <zlib.h>

namespace {

constexpr qsizetype lengthSize = 4;
constexpr qsizetype checksumSize = 4;
// Length, an empty text key (type byte and length byte) and the checksum.
constexpr qsizetype smallestFrame = lengthSize + 2 + checksumSize;

uint32_t readUint32At(const char* data) {
    BinaryReader reader(data, 4);
    return reader.readUint32();
}

} // namespace

uint32_t FrameCodec::crc32(const char* data, qsizetype size) {
    return uint32_t(::crc32_z(::crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(data), size_t(size)));
}

QByteArray FrameCodec::encode(const BoxKey& key, const std::any& value) const {
    return frame(key, &value);
}

QByteArray FrameCodec::encodeDeletion(const BoxKey& key) const {
    return frame(key, nullptr);
}

QByteArray FrameCodec::frame(const BoxKey& key, const std::any* value) const {
    BinaryWriter body;
    if (const auto* number = std::get_if<uint32_t>(&key)) {
        body.writeByte(IntegerKey);
        body.writeUint32(*number);
    } else {
        const QByteArray utf8 = std::get<QString>(key).toUtf8();
        if (utf8.size() > 255)
            throw RecordStoreError("A text key is longer than 255 bytes.");
        body.writeByte(TextKey);
        body.writeByte(uint8_t(utf8.size()));
        body.writeBytes(utf8);
    }
    if (value)
        ValueCodec(m_registry).write(body, *value);

    const qsizetype total = lengthSize + body.size() + checksumSize;
    if (total > qsizetype(UINT32_MAX))
        throw RecordStoreError("A value is too large for one frame.");
    BinaryWriter out;
    out.writeUint32(uint32_t(total));
    out.writeBytes(body.bytes());
    out.writeUint32(crc32(out.bytes().constData(), out.size()));
    return out.bytes();
}

FrameCodec::Decoded FrameCodec::decode(const QByteArray& bytes) const {
    Decoded result;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype offset = 0;
    while (offset < size) {
        const qsizetype left = size - offset;
        if (left < lengthSize) {
            result.stopReason = QStringLiteral("cut inside a length at byte %1").arg(offset);
            break;
        }
        const qsizetype length = readUint32At(data + offset);
        if (length < smallestFrame || length > left) {
            result.stopReason =
                QStringLiteral("frame at byte %1 claims %2 bytes, %3 left").arg(offset).arg(length).arg(left);
            break;
        }
        const qsizetype checked = length - checksumSize;
        if (crc32(data + offset, checked) != readUint32At(data + offset + checked)) {
            result.stopReason = QStringLiteral("frame at byte %1 fails its checksum").arg(offset);
            break;
        }
        Frame frame;
        QString problem;
        if (!decodeFrame(data + offset + lengthSize, checked - lengthSize, frame, problem)) {
            result.stopReason = QStringLiteral("frame at byte %1: %2").arg(offset).arg(problem);
            break;
        }
        frame.offset = offset;
        frame.length = length;
        result.frames.push_back(std::move(frame));
        offset += length;
        result.validLength = offset;
    }
    return result;
}

bool FrameCodec::decodeFrame(const char* data, qsizetype size, Frame& frame, QString& problem) const {
    BinaryReader reader(data, size);
    try {
        const uint8_t keyType = reader.readByte();
        if (keyType == IntegerKey) {
            frame.key = reader.readUint32();
        } else if (keyType == TextKey) {
            const uint8_t keyLength = reader.readByte();
            frame.key = reader.readUtf8(keyLength);
        } else {
            problem = QStringLiteral("unknown key type %1").arg(keyType);
            return false;
        }
    } catch (const RecordStoreError& error) {
        problem = QString::fromUtf8(error.what());
        return false;
    }

    if (reader.available() == 0) {
        frame.deletion = true;
        return true;
    }
    try {
        frame.value = ValueCodec(m_registry).read(reader);
    } catch (const std::exception& error) {
        frame.error = QString::fromUtf8(error.what());
    }
    return true;
}
